// One configuration file behind a reader-writer lock: the typed record, its
// raw image, the persistor that stores it, and the error handler. The file is
// loaded once, by whichever operation comes first; later operations never
// read it again.
//
// Two kinds of save:
//  - the ordinary save writes the typed record (every known key, in the
//    record's order) and makes the raw image that record's image;
//  - the token save changes one token key in the raw image and writes the
//    raw image (keys sorted), so keys this version does not know survive a
//    token refresh.
// No operation returns an error: every failure goes to the error handler,
// which must not call back into the same record.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "sdk/config/persistor.h"
#include "sdk/error.h"
#include "sdk/json/writer.h"

namespace qn::sdk::config {

using ErrorHandler = std::function<void(const Error&)>;

template <class Data>
class LockedRecord {
 public:
  struct Codec {
    nlohmann::ordered_json (*encode)(const Data&);
    Status (*decode)(std::string_view, Data&);
    void (*stamp)(Data&);  // applied before every ordinary save; may be null
  };

  LockedRecord(std::shared_ptr<Persistor> persistor, ErrorHandler handler, Data initial, Codec codec)
      : persistor_(std::move(persistor)), handler_(std::move(handler)), initial_(initial), data_(std::move(initial)),
        codec_(codec) {}

  // One token key to change in a token save.
  struct TokenChange {
    std::string Data::*field;
    const char* key;
    std::string value;
  };

  // Runs `read` on the record under the shared lock and returns its result.
  template <class F>
  auto Read(F&& read) const {
    std::shared_lock lock(mutex_);
    EnsureLoaded();
    return std::forward<F>(read)(static_cast<const Data&>(data_));
  }

  // Applies `change` to the record and saves it, under the exclusive lock.
  template <class F>
  void Write(F&& change) {
    std::unique_lock lock(mutex_);
    EnsureLoaded();
    std::forward<F>(change)(data_);
    if (codec_.stamp != nullptr) codec_.stamp(data_);
    data_.raw = nlohmann::json(codec_.encode(data_));
    Report(persistor_->Save(RecordFile(data_, codec_)));
  }

  // Sets the token `field` (file key `key`) and saves the raw image.
  void WriteToken(std::string Data::*field, const char* key, std::string value) {
    WriteTokens({{field, key, std::move(value)}});
  }

  // Sets several token keys and saves the raw image once, into the room
  // `reserved` holds when given.
  void WriteTokens(std::initializer_list<TokenChange> changes, SaveReservation* reserved = nullptr) {
    std::unique_lock lock(mutex_);
    EnsureLoaded();
    StartRawImage();
    for (const TokenChange& change : changes) {
      data_.*(change.field) = change.value;
      data_.raw[change.key] = change.value;
    }
    RawImageFile file(data_.raw);
    Report(reserved != nullptr ? reserved->Save(file) : persistor_->Save(file));
  }

  // The size of the file a token save would write now, before any change.
  std::size_t TokenSaveSize() {
    std::unique_lock lock(mutex_);
    EnsureLoaded();
    StartRawImage();
    auto bytes = RawImageFile(data_.raw).Marshal();
    return bytes ? bytes->size() : 0;
  }

  // Reads the file again, as another process may have changed it: the
  // record and its raw image become the file's content. A failure goes to
  // the error handler and leaves the record as it was.
  void Reload() {
    std::unique_lock lock(mutex_);
    EnsureLoaded();  // the first load is done, and never repeated by it
    Data fresh = initial_;
    RecordFile file(fresh, codec_);
    if (auto loaded = persistor_->Load(file); !loaded) return Report(loaded);
    data_ = std::move(fresh);
  }

  Persistor& Storage() { return *persistor_; }

  // Whether the file was read (or created) already.
  bool Loaded() const { return loaded_flag_.load(std::memory_order_acquire); }

 private:
  class RecordFile : public DataInterface {
   public:
    RecordFile(Data& data, const Codec& codec) : data_(data), codec_(codec) {}
    Result<std::string> Marshal() const override { return json::Write(codec_.encode(data_), 2); }
    Status Unmarshal(std::string_view content) override { return codec_.decode(content, data_); }

   private:
    Data& data_;
    const Codec& codec_;
  };

  class RawImageFile : public DataInterface {
   public:
    explicit RawImageFile(const nlohmann::json& raw) : raw_(raw) {}
    Result<std::string> Marshal() const override { return json::Write(raw_, 2); }
    Status Unmarshal(std::string_view) override { return Fail("the raw image is never read back"); }

   private:
    const nlohmann::json& raw_;
  };

  // A file that was never read (created from defaults, or unreadable)
  // leaves the image empty; a token save starts from the record so that the
  // file keeps every key it must have.
  void StartRawImage() {
    if (data_.raw.empty()) data_.raw = nlohmann::json(codec_.encode(data_));
  }

  void EnsureLoaded() const {
    std::call_once(loaded_, [this] {
      RecordFile file(data_, codec_);
      Report(persistor_->Load(file));
      loaded_flag_.store(true, std::memory_order_release);
    });
  }

  void Report(const Status& status) const {
    if (!status && handler_) handler_(status.error());
  }

  std::shared_ptr<Persistor> persistor_;
  ErrorHandler handler_;
  const Data initial_;
  mutable Data data_;
  Codec codec_;
  mutable std::once_flag loaded_;
  mutable std::atomic<bool> loaded_flag_{false};
  mutable std::shared_mutex mutex_;
};

}  // namespace qn::sdk::config

// The persistence seam: a record that knows its file form, and the storage
// of one such record. The session repository and the plugin settings store
// read and write through a Persistor; the disk is one implementation.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "sdk/config/file_lock.h"
#include "sdk/error.h"

namespace qn::sdk::config {

class DataInterface {
 public:
  virtual ~DataInterface() = default;
  // The whole file content.
  virtual Result<std::string> Marshal() const = 0;
  // Fills the record from the whole file content; on failure the record is
  // left as it was.
  virtual Status Unmarshal(std::string_view content) = 0;
};

// Room taken on the storage for one coming save.
class SaveReservation {
 public:
  virtual ~SaveReservation() = default;
  // Stores `data`, using the room taken; a reservation serves one save.
  virtual Status Save(const DataInterface& data) = 0;
};

class Persistor {
 public:
  virtual ~Persistor() = default;
  virtual bool Exists() const = 0;
  virtual Status Load(DataInterface& data) = 0;
  virtual Status Save(const DataInterface& data) = 0;

  // Serialises a read-change-save among every process that stores to the
  // same place; held until the returned lock goes. Waits for it at most
  // `wait`. Storage that nobody else shares, or that cannot lock, gives
  // none (an empty lock).
  virtual Result<std::optional<FileLock>> LockAcrossProcesses(std::chrono::milliseconds /*wait*/) {
    return std::optional<FileLock>();
  }
  // Takes, now, the room that a save of up to `bytes` bytes needs, for a
  // save that must not fail later; fails with the reason the save would
  // fail with (no room, no right to write). Nothing stored changes.
  virtual Result<std::unique_ptr<SaveReservation>> Reserve(std::size_t bytes);
};

}  // namespace qn::sdk::config

// Errors are values. An Error wraps one immutable error record; records are
// plain classes derived from ErrorRecord that render their text on demand, so
// typed failures (a service error body, an invalid certificate, a usage error)
// stay distinguishable with As<T>() instead of matching on their text.
#pragma once

#include <expected>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace qn::sdk {

class ErrorRecord {
 public:
  virtual ~ErrorRecord() = default;
  virtual std::string Text() const = 0;
};

// A plain error that is nothing but its text.
class TextError : public ErrorRecord {
 public:
  explicit TextError(std::string text) : text_(std::move(text)) {}
  std::string Text() const override { return text_; }

 private:
  std::string text_;
};

class Error {
 public:
  explicit Error(std::string text) : record_(std::make_shared<TextError>(std::move(text))) {}
  explicit Error(const char* text) : Error(std::string(text)) {}

  template <class R>
    requires std::is_base_of_v<ErrorRecord, std::decay_t<R>>
  Error(R&& record)  // NOLINT(google-explicit-constructor): records convert implicitly
      : record_(std::make_shared<std::decay_t<R>>(std::forward<R>(record))) {}

  std::string Text() const { return record_->Text(); }

  template <class R>
  const R* As() const {
    return dynamic_cast<const R*>(record_.get());
  }
  template <class R>
  bool Is() const {
    return As<R>() != nullptr;
  }

 private:
  std::shared_ptr<const ErrorRecord> record_;
};

template <class T>
using Result = std::expected<T, Error>;

// The result of an operation that yields nothing but may fail.
using Status = std::expected<void, Error>;

inline std::unexpected<Error> Fail(std::string text) { return std::unexpected(Error(std::move(text))); }

template <class R>
  requires std::is_base_of_v<ErrorRecord, std::decay_t<R>>
std::unexpected<Error> Fail(R&& record) {
  return std::unexpected(Error(std::forward<R>(record)));
}

inline std::unexpected<Error> Fail(Error error) { return std::unexpected(std::move(error)); }

}  // namespace qn::sdk

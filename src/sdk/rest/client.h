// The REST client: sends a built request with default headers, sorts the
// reply into success or ErrorResponse, and decodes JSON replies.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "sdk/error.h"
#include "sdk/http/transport.h"
#include "sdk/json/reader.h"
#include "sdk/rest/request.h"

namespace qn::sdk::rest {

// A reply with a status outside 200..299, carrying its body as text.
class ErrorResponse : public ErrorRecord {
 public:
  ErrorResponse(int status_code, std::string message) : StatusCode(status_code), Message(std::move(message)) {}
  std::string Text() const override;

  int StatusCode;
  std::string Message;
};

// A success reply with no body where one was to be decoded.
class ErrEmptyResponseBody : public ErrorRecord {
 public:
  std::string Text() const override { return "empty response body"; }
};

// Where a reply body goes: copied into a byte sink, or decoded from its
// first JSON value (members in the order received). A default-made target
// is absent.
class Target {
 public:
  using Decoder = std::function<Status(const json::Value&)>;

  Target() = default;
  explicit Target(std::ostream& sink) : sink_(&sink) {}
  explicit Target(Decoder decode) : decode_(std::move(decode)) {}

  bool present() const { return sink_ != nullptr || decode_ != nullptr; }
  std::ostream* sink() const { return sink_; }
  const Decoder& decoder() const { return decode_; }

 private:
  std::ostream* sink_ = nullptr;
  Decoder decode_;
};

// What Do brings back: the response when one was received, and the failure
// if there is one; both may be present (a non-2xx reply, a bad body).
struct Reply {
  std::optional<http::Response> response;
  std::optional<Error> error;
};

class Client {
 public:
  Client() = default;
  Client(std::shared_ptr<http::Transport> http_client, HeaderMap default_header)
      : HTTPClient(std::move(http_client)), DefaultHeader(std::move(default_header)) {}

  // Builds and sends `request`. Default headers the request lacks are added,
  // then Accept and Content-Type "application/json" where missing.
  Reply Do(Request& request, const Target& success = {}, const Target& error = {}) const;

  std::shared_ptr<http::Transport> HTTPClient;  // none: the process-wide default transport
  HeaderMap DefaultHeader;
};

// Decodes the first JSON value of `body` (what follows it is not read).
// Empty or blank text gives ErrEmptyResponseBody.
Result<json::Value> DecodeFirstJSONValue(const std::string& body);

}  // namespace qn::sdk::rest

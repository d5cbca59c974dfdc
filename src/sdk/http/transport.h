// The transport seam: one operation that carries a request to a server and
// brings back its response or a failure. The libcurl transport performs real
// exchanges; the tracing transport wraps any transport; tests put a server
// on 127.0.0.1 or a scripted fake at the end of the chain.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/error.h"

namespace qn::sdk::http {

struct Header {
  std::string name;
  std::string value;
  bool operator==(const Header&) const = default;
};

// Header lines in the order they are sent or were received. Names compare
// without regard to letter case.
using Headers = std::vector<Header>;

// The most a reply body may hold: generous for any JSON list or record, and
// for a PDF document; a larger reply fails rather than fill the memory.
inline constexpr std::size_t kMaxJSONReplyBytes = std::size_t{64} << 20;
inline constexpr std::size_t kMaxDocumentReplyBytes = std::size_t{256} << 20;

// A request body read in pieces while it is sent, so that it is never whole
// in memory (a document to upload).
class BodySource {
 public:
  virtual ~BodySource() = default;
  // The number of bytes the body holds.
  virtual std::uint64_t Size() const = 0;
  // Back to the first byte; called before every send, a repeat included.
  // Fails when the body can no longer be given as it was.
  virtual Status Rewind() = 0;
  // Up to `size` next bytes into `buffer`; 0 once all were given.
  virtual Result<std::size_t> Read(char* buffer, std::size_t size) = 0;
};

struct Response;

// Takes the body of a 200 reply piece by piece as it arrives, in place of
// Response::body (a document written straight to its file). A failure of
// any step stops the exchange and is the exchange's error.
class ReplySink {
 public:
  virtual ~ReplySink() = default;
  // The reply's status line and headers, before any of its body.
  virtual Status Begin(const Response& head) = 0;
  virtual Status Write(std::string_view bytes) = 0;
  // The body has arrived whole (its declared length, its last chunk).
  virtual Status End() = 0;
};

using BodySink = std::shared_ptr<ReplySink>;

struct Request {
  std::string method = "GET";
  std::string url;
  Headers headers;
  std::string body;  // the bytes to send; empty sends no body (POST sends an empty one)
  // When set, the body, read while it is sent; `body` is then empty.
  std::shared_ptr<BodySource> body_source;
  // When set, a 200 reply's body goes here; any other reply's is kept in
  // the response as usual (a service error is read from memory).
  BodySink reply_sink;
  // A reply whose body would be larger fails with FailureKind::kReplyTooLarge
  // (counted as the bytes arrive, also those given to `reply_sink`).
  std::size_t max_reply_bytes = kMaxJSONReplyBytes;
};

struct Response {
  int status = 0;
  std::string reason;                // "OK", "Not Found", ... as the server sent it
  std::string protocol = "HTTP/1.1";
  Headers headers;
  std::string body;
  // Set when the status and headers arrived but the body did not come whole
  // (the connection closed early, the time limit ran out): `body` then holds
  // what arrived. Readers of the body must report this failure.
  std::optional<Error> body_error;
  // The body went to the request's reply sink; `body` is empty.
  bool body_in_sink = false;
};

class Transport {
 public:
  virtual ~Transport() = default;
  virtual Result<Response> RoundTrip(const Request& request) = 0;
};

// The header name in canonical form: the first letter and every letter after
// a hyphen upper case, the rest lower case ("content-type" → "Content-Type").
std::string CanonicalHeaderKey(std::string_view name);

bool HeaderNameEquals(std::string_view a, std::string_view b);

// The first value of header `name`, or none.
std::optional<std::string> GetHeader(const Headers& headers, std::string_view name);
bool HasHeader(const Headers& headers, std::string_view name);
// Appends one line.
void AddHeader(Headers& headers, std::string_view name, std::string_view value);
// Replaces every line of `name` with one line holding `value`.
void SetHeader(Headers& headers, std::string_view name, std::string_view value);

}  // namespace qn::sdk::http

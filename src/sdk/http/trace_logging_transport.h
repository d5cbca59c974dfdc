// A transport that writes every exchange to the trace: the request before it
// is sent and the response once it has arrived, rendered as HTTP/1.1 text,
// with credentials masked. The exchange itself passes through unchanged.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "sdk/http/transport.h"

namespace qn::sdk::http {

class TraceLoggingTransport final : public Transport {
 public:
  explicit TraceLoggingTransport(std::shared_ptr<Transport> rt) : rt_(std::move(rt)) {}
  Result<Response> RoundTrip(const Request& request) override;

 private:
  std::shared_ptr<Transport> rt_;
};

// The request as HTTP/1.1 text: request line, Host, the request's own headers
// sorted by name, an empty line and, when `with_body`, the body.
std::string DumpRequest(const Request& request, bool with_body);

// The response as HTTP/1.1 text: status line, headers sorted by name, an
// empty line, the body. Fails when the body did not arrive whole.
Result<std::string> DumpResponse(const Response& response);

// A point in time as an RFC 3339 local date-time to the second with the zone
// offset ("Z" for UTC).
std::string FormatRFC3339Local(std::chrono::system_clock::time_point time);

}  // namespace qn::sdk::http

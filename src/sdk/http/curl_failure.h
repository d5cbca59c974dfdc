// How a failed libcurl exchange is told to its caller: the kind of failure,
// read from the library's result code and from what the library knows about
// the exchange. A pure function of those facts: no handle, no clock.
#pragma once

#include <chrono>
#include <string_view>

#include "sdk/http/transport_error.h"

namespace qn::sdk::http {

// What libcurl reports about an exchange that failed.
struct CurlFailure {
  int code = 0;                          // the CURLcode
  bool connected = false;                // a connection was open (CURLINFO_CONNECT_TIME_T not 0)
  std::chrono::microseconds elapsed{0};  // CURLINFO_TOTAL_TIME_T
  long verify_result = 0;                // CURLINFO_SSL_VERIFYRESULT (OpenSSL's verification result)
  long proxy_verify_result = 0;          // CURLINFO_PROXY_SSL_VERIFYRESULT, the same for an HTTPS proxy
  // The failure came in the TLS session with an HTTPS proxy, before its
  // tunnel to the server was open: a certificate refused is the proxy's.
  bool at_proxy = false;
  std::string_view detail;               // the library's error text
};

// The time limits the exchange ran with; zero or less: none.
struct CurlTimeLimits {
  std::chrono::milliseconds overall{0};
  std::chrono::seconds stall{0};
};

// A time-out on an open connection that ends before the overall limit (or
// without one) is the stall limit's; a certificate the library refused is
// told by OpenSSL's result (or the library's own host name check), the
// proxy's when the failure came at the proxy.
FailureKind ClassifyCurlFailure(const CurlFailure& failure, const CurlTimeLimits& limits);

}  // namespace qn::sdk::http

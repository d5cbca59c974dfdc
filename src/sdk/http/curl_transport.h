// The transport that performs real exchanges, over libcurl. One easy handle
// lives as long as the transport, so consecutive requests to one host reuse
// the connection (and its TLS session).
//
// Every exchange: HTTP/1.1; proxy chosen from the standard environment
// variables (https_proxy, HTTPS_PROXY, http_proxy, ALL_PROXY, NO_PROXY, ...);
// connection limit and TCP keep-alive period; TLS handshake limit; overall
// limit when one is set; a stall limit (nothing received for a while); a
// reply body no larger than the request allows; the server's certificate verified against the
// system's authorities, or SSL_CERT_FILE / SSL_CERT_DIR when set, unless
// verification is switched off. Only the caller's headers are sent besides
// Host and the body's length: no Accept, Accept-Encoding, User-Agent or
// Expect of the library's own.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "sdk/http/transport.h"
#include "sdk/http/transport_error.h"

namespace qn::sdk::http {

struct CurlLibrary;

// The stall time limit: ZEFRACLOUD_HTTP_STALL_TIMEOUT seconds when it holds a
// positive integer, otherwise 60 seconds.
std::chrono::seconds DefaultStallTimeout();

struct CurlOptions {
  std::chrono::milliseconds timeout{0};  // the whole exchange; zero or less: no limit
  // An exchange on which no byte moves for this long fails, with or without
  // an overall limit, but never before the overall limit runs out (see
  // StallLimit); zero or less: no such limit.
  std::chrono::seconds stall_timeout = DefaultStallTimeout();
  std::chrono::milliseconds connect_timeout{std::chrono::seconds(30)};
  std::chrono::milliseconds tls_handshake_timeout{std::chrono::seconds(10)};
  std::chrono::seconds keep_alive{30};
  bool insecure_skip_verify = false;
  std::string ca_file;  // trusted authorities; empty: SSL_CERT_FILE, else the system's
  std::string ca_dir;   // likewise, SSL_CERT_DIR
  std::string library = "libcurl.so.4";
};

// The stall limit an exchange runs with: never shorter than the overall limit
// the user set, so that a slow but steady service gets all the time the user
// gave it; without an overall limit, `stall_timeout` as it is.
std::chrono::seconds StallLimit(const CurlOptions& options);

class CurlTransport final : public Transport {
 public:
  explicit CurlTransport(CurlOptions options = {});
  ~CurlTransport() override;
  CurlTransport(const CurlTransport&) = delete;
  CurlTransport& operator=(const CurlTransport&) = delete;

  Result<Response> RoundTrip(const Request& request) override;

  struct Exchange;  // what one exchange collects; internal

 private:
  CurlOptions options_;
  // Made on the first request. The multi handle drives the exchange (so the
  // TLS handshake can have a limit of its own) and keeps the connections.
  void* handle_ = nullptr;  // CURL*
  void* multi_ = nullptr;   // CURLM*
  // The library the handles came from, kept for freeing them: it stays
  // loaded until the process ends, whatever is destroyed before.
  const CurlLibrary* library_ = nullptr;
};

// The process-wide transport with the default options, made on first use.
std::shared_ptr<Transport> DefaultTransport();

}  // namespace qn::sdk::http

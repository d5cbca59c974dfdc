// A small forwarding proxy reached over TLS (an "https://" proxy URL): it
// presents a certificate, answers CONNECT with a tunnel to the named
// 127.0.0.1 port, and, when given credentials, refuses a CONNECT without
// them with 407. It counts the tunnels it opened.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "support/certificates.h"
#include "support/https_server.h"

namespace qn::testing {

class TlsConnectProxy {
 public:
  // `credentials`: "user:password" the proxy asks for; empty: none.
  explicit TlsConnectProxy(const CertificateFiles& certificate, std::string credentials = "");
  ~TlsConnectProxy();
  TlsConnectProxy(const TlsConnectProxy&) = delete;
  TlsConnectProxy& operator=(const TlsConnectProxy&) = delete;

  int port() const { return server_->port(); }
  // "https://[USER_INFO@]127.0.0.1:<port>"
  std::string url(const std::string& user_info = "") const;
  int tunnels() const { return tunnels_; }

 private:
  void Serve(int socket, RawServer& self);

  void* context_ = nullptr;  // SSL_CTX*
  std::string credentials_;
  std::atomic<int> tunnels_{0};
  std::unique_ptr<RawServer> server_;  // stopped first, before the context goes
};

}  // namespace qn::testing

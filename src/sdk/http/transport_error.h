// A failed exchange: no response came back. The record names the method and
// the URL, as the text users see does, and tells the kinds of failure apart
// so that callers can explain them (a proxy hint for a connection that was
// never opened, the certificate problem for a rejected server).
#pragma once

#include <string>

#include "sdk/error.h"

namespace qn::sdk::http {

enum class FailureKind {
  kConnectionRefused,       // nothing listens, or the network is unreachable
  kHostNotFound,            // the host (or the proxy) name does not resolve
  kConnectTimeout,          // the connection or the TLS handshake took too long
  kTimeout,                 // the overall time limit ran out
  kUnknownAuthority,        // certificate signed by an authority we do not trust
  kHostnameMismatch,        // certificate for another host name
  kInvalidCertificate,      // certificate expired, not yet valid or otherwise unusable
  kTLS,                     // another TLS failure
  kConnectionClosed,        // the server closed the connection before answering
  kStalled,                 // no byte arrived for the stall time limit
  kReplyTooLarge,           // the reply body exceeds the request's limit
  kLibraryMissing,          // the HTTP library could not be loaded
  kOther,
};

class TransportError : public ErrorRecord {
 public:
  TransportError(FailureKind kind, std::string method, std::string url, std::string detail)
      : kind_(kind), method_(std::move(method)), url_(std::move(url)), detail_(std::move(detail)) {}

  FailureKind Kind() const { return kind_; }
  const std::string& Method() const { return method_; }
  const std::string& URL() const { return url_; }
  // The failure itself, without the method and URL.
  const std::string& Detail() const { return detail_; }

  // The HTTPS proxy ("host:port") whose certificate was refused, when the
  // certificate failure was the proxy's and not the server's.
  const std::string& Proxy() const { return proxy_; }
  TransportError& AtProxy(std::string proxy) {
    proxy_ = std::move(proxy);
    return *this;
  }
  // The status the proxy refused to open the tunnel with (407: it wants
  // credentials), or 0.
  int ProxyStatus() const { return proxy_status_; }
  TransportError& WithProxyStatus(int status) {
    proxy_status_ = status;
    return *this;
  }

  // No connection was opened: the address could not be reached or resolved.
  bool IsDial() const {
    return kind_ == FailureKind::kConnectionRefused || kind_ == FailureKind::kHostNotFound ||
           kind_ == FailureKind::kConnectTimeout;
  }
  // A time limit ran out: connecting, the handshake, the whole exchange, or
  // a connection on which nothing arrived.
  bool IsTimeout() const {
    return kind_ == FailureKind::kConnectTimeout || kind_ == FailureKind::kTimeout || kind_ == FailureKind::kStalled;
  }
  bool IsCertificate() const {
    return kind_ == FailureKind::kUnknownAuthority || kind_ == FailureKind::kHostnameMismatch ||
           kind_ == FailureKind::kInvalidCertificate;
  }

  // `Post "https://host/path": <detail>`
  std::string Text() const override;

 private:
  FailureKind kind_;
  std::string method_;
  std::string url_;
  std::string detail_;
  std::string proxy_;
  int proxy_status_ = 0;
};

// Whether `error` is a failed exchange whose time limit ran out.
bool IsTimeout(const Error& error);

}  // namespace qn::sdk::http

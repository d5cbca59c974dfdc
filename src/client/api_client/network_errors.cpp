// What a failed exchange means to a user: a connection that was never
// opened gets a hint about proxies, a rejected certificate names the host
// (or the HTTPS proxy) and the reason, a proxy that wants credentials says so.
#include "client/api_client/errors.h"
#include "client/api_client/api_client.h"
#include "client/api_client/messages.h"
#include "sdk/http/transport_error.h"

namespace qn::client::api_client {

sdk::Error WrapNetworkErrors(const std::string& host, const sdk::Error& error) {
  const auto* failure = error.As<sdk::http::TransportError>();
  if (failure == nullptr) return error;
  const bool proxy = !failure->Proxy().empty();
  const std::string& peer = proxy ? failure->Proxy() : host;
  switch (failure->Kind()) {
    case sdk::http::FailureKind::kUnknownAuthority:
      return InvalidSSLCert(peer, "unknown authority", proxy);
    case sdk::http::FailureKind::kHostnameMismatch:
      return InvalidSSLCert(peer, "not valid for the requested host", proxy);
    case sdk::http::FailureKind::kInvalidCertificate:
      return InvalidSSLCert(peer, "", proxy);
    default:
      break;
  }
  if (failure->ProxyStatus() == 407) {
    return sdk::Error(error.Text() + "\n" +
                      T("The proxy requires authentication: give the user name and password in the proxy URL."));
  }
  // No connection was ever opened (refused, unresolved, or no answer in time
  // to the connection attempt): the hint and the failure's own text. Any
  // later time-out keeps its kind, so that it is told as a time-out.
  if (failure->IsDial()) {
    return DialError(
        T("TIP: If you are behind a firewall and require an HTTP proxy, verify the https_proxy environment variable "
          "is correctly set. Else, check your network connection.\n{{.Error}}",
          {{"Error", error.Text()}}));
  }
  return error;
}

}  // namespace qn::client::api_client

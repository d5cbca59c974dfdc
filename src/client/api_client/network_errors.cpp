// What a failed exchange means to a user: a connection that was never
// opened gets a hint about proxies, a rejected certificate names the host
// and the reason.
#include "client/api_client/errors.h"
#include "client/api_client/api_client.h"
#include "client/api_client/messages.h"
#include "sdk/http/transport_error.h"

namespace qn::client::api_client {

sdk::Error WrapNetworkErrors(const std::string& host, const sdk::Error& error) {
  const auto* failure = error.As<sdk::http::TransportError>();
  if (failure == nullptr) return error;
  switch (failure->Kind()) {
    case sdk::http::FailureKind::kUnknownAuthority:
      return InvalidSSLCert(host, "unknown authority");
    case sdk::http::FailureKind::kHostnameMismatch:
      return InvalidSSLCert(host, "not valid for the requested host");
    case sdk::http::FailureKind::kInvalidCertificate:
      return InvalidSSLCert(host, "");
    default:
      break;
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

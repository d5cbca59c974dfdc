/*
 * Builds the texts for an unrecognised reply and a rejected certificate, translating the fixed
 * phrases through T.
 */
#include "client/api_client/errors.h"

#include "client/api_client/messages.h"
#include "sdk/text/failure_value.h"
#include "sdk/trace/sanitize.h"

namespace qn::client::api_client {

std::string ServerError::Text() const {
  return T("Error response from server. Status code: {{.StatusCode}}; description: {{.Description}}.",
           {{"StatusCode", std::to_string(StatusCode)}, {"Description", sdk::text::QuotedLines(sdk::trace::Sanitize(Message))}});
}

std::string InvalidSSLCert::Text() const {
  std::string text =
      (Proxy ? T("Received invalid SSL certificate from the proxy ") : T("Received invalid SSL certificate from ")) +
      URL;
  // Reason serves as the message id, so it should be a fixed phrase; when empty, the dash goes
  // too.
  if (!Reason.empty()) text += " - " + T(Reason);
  return text;
}

}  // namespace qn::client::api_client

#include "client/api_client/errors.h"

#include <fmt/format.h>

namespace qn::client::api_client {

std::string ServerError::Text() const {
  return fmt::format("Error response from server. Status code: {}; description: {}.", StatusCode, Message);
}

std::string InvalidSSLCert::Text() const {
  std::string text = "Received invalid SSL certificate from " + URL;
  if (!Reason.empty()) text += " - " + Reason;
  return text;
}

}  // namespace qn::client::api_client

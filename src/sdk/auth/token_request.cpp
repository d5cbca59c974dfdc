/*
 * Turns a token request into form values and builds the refresh request and the Basic header that
 * the token clients share.
 */
#include "sdk/auth/token_request.h"

#include "sdk/text/base64.h"

namespace qn::sdk::auth {

rest::Values TokenRequest::FormValues() const {
  rest::Values values;
  values["grant_type"] = {grantType_};
  std::string joined;
  for (const auto& type : responseTypes_) {
    if (!joined.empty()) joined += ',';
    joined += type;
  }
  // Types "cloud_iam" and "uaa" give "cloud_iam,uaa"; no types give an empty value, which the
  // clients' GetToken replaces.
  values["response_type"] = {joined};
  // Parameters come last, so one named grant_type or response_type overrides the value set above.
  for (const auto& [name, list] : params_) {
    if (!list.empty()) values[name] = {list.back()};
  }
  return values;
}

TokenRequest RefreshTokenRequest(const std::string& refresh_token, const std::vector<TokenOption>& options) {
  TokenRequest request{std::string(kGrantTypeRefreshToken)};
  request.SetTokenParam("refresh_token", refresh_token);
  // Options run after the refresh token is set and can replace it.
  for (const auto& option : options) request.WithOption(option);
  return request;
}

std::string BasicAuthorization(const std::string& client_id, const std::string& client_secret) {
  return "Basic " + text::Base64Encode(client_id + ":" + client_secret);
}

}  // namespace qn::sdk::auth

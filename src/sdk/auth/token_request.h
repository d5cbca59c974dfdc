// A request for a token from an identity service: the grant type, further
// form parameters and the response types wanted. Both token clients send it
// as an OAuth-style form post with HTTP Basic client authentication.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "sdk/rest/url_values.h"

namespace qn::sdk::auth {

using GrantType = std::string;
using ResponseType = std::string;

inline constexpr std::string_view kGrantTypeRefreshToken = "refresh_token";
inline constexpr std::string_view kGrantTypeIAMToken = "iam_token";

class TokenRequest;
using TokenOption = std::function<void(TokenRequest&)>;

class TokenRequest {
 public:
  explicit TokenRequest(auth::GrantType grant_type) : grantType_(std::move(grant_type)) {}

  const auth::GrantType& GrantType() const { return grantType_; }
  const std::vector<ResponseType>& ResponseTypes() const { return responseTypes_; }
  void SetResponseType(std::vector<ResponseType> types) { responseTypes_ = std::move(types); }
  // Replaces the values of `name` with the one value.
  void SetTokenParam(const std::string& name, std::string value) { params_[name] = {std::move(value)}; }
  TokenRequest& WithOption(const TokenOption& option) {
    option(*this);
    return *this;
  }

  // grant_type, response_type (the types joined by ","), then every
  // parameter with its last value.
  rest::Values FormValues() const;

 private:
  auth::GrantType grantType_;
  rest::Values params_;
  std::vector<ResponseType> responseTypes_;
};

// A refresh request: grant type refresh_token and the refresh token, then
// each option applied in order.
TokenRequest RefreshTokenRequest(const std::string& refresh_token, const std::vector<TokenOption>& options = {});

// "Basic " and the base64 form of "id:secret".
std::string BasicAuthorization(const std::string& client_id, const std::string& client_secret);

}  // namespace qn::sdk::auth

#include "sdk/auth/token_request.h"

namespace qn::sdk::auth {
namespace {

std::string Base64(std::string_view bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    unsigned n = static_cast<unsigned char>(bytes[i]) << 16 | static_cast<unsigned char>(bytes[i + 1]) << 8 |
                 static_cast<unsigned char>(bytes[i + 2]);
    out += {kAlphabet[n >> 18], kAlphabet[n >> 12 & 63], kAlphabet[n >> 6 & 63], kAlphabet[n & 63]};
  }
  if (size_t left = bytes.size() - i; left > 0) {
    unsigned n = static_cast<unsigned char>(bytes[i]) << 16;
    if (left == 2) n |= static_cast<unsigned char>(bytes[i + 1]) << 8;
    out += kAlphabet[n >> 18];
    out += kAlphabet[n >> 12 & 63];
    out += left == 2 ? kAlphabet[n >> 6 & 63] : '=';
    out += '=';
  }
  return out;
}

}  // namespace

rest::Values TokenRequest::FormValues() const {
  rest::Values values;
  values["grant_type"] = {grantType_};
  std::string joined;
  for (const auto& type : responseTypes_) {
    if (!joined.empty()) joined += ',';
    joined += type;
  }
  values["response_type"] = {joined};
  for (const auto& [name, list] : params_) {
    if (!list.empty()) values[name] = {list.back()};
  }
  return values;
}

TokenRequest RefreshTokenRequest(const std::string& refresh_token, const std::vector<TokenOption>& options) {
  TokenRequest request{std::string(kGrantTypeRefreshToken)};
  request.SetTokenParam("refresh_token", refresh_token);
  for (const auto& option : options) request.WithOption(option);
  return request;
}

std::string BasicAuthorization(const std::string& client_id, const std::string& client_secret) {
  return "Basic " + Base64(client_id + ":" + client_secret);
}

}  // namespace qn::sdk::auth

/*
 * Exchanges grants for tokens at the UAA service, and connects or disconnects an IAM session.
 * ConnectToIAM only prepares a request and relies on GetToken to send it. Failures from both
 * network calls pass through MapError, which gives callers typed errors where the body allows it.
 */
#include "sdk/auth/uaa/client.h"

#include "sdk/json/fields.h"

namespace qn::sdk::auth::uaa {
namespace {

using json::DecodeObject;
using json::StringField;

Status DecodeToken(const json::Value& value, Token& token) {
  std::int64_t expires_in = 0;  // must be an integer when present; its value is not kept
  return DecodeObject(value,
                      {StringField("access_token", token.AccessToken), StringField("refresh_token", token.RefreshToken),
                       StringField("token_type", token.TokenType), StringField("scope", token.Scope),
                       json::Int64Field("expires_in", expires_in)});
}

}  // namespace

// Only a REST failure whose body decodes and names a non-empty error gets a type; every earlier
// exit hands back the original error. The two known codes become their own types and drop the HTTP
// status, while any other code becomes a ServerError that keeps it.
Error MapError(const Error& error) {
  const auto* response = error.As<rest::ErrorResponse>();
  if (response == nullptr) return error;
  auto parsed = json::ParseObject(response->Message);
  if (!parsed) return error;
  APIError body;
  if (!DecodeObject(*parsed, {StringField("error", body.ErrorCode),
                              StringField("error_description", body.Description)})) {
    return error;
  }
  if (body.ErrorCode.empty()) return error;
  if (body.ErrorCode == "invalid-token") return InvalidTokenError(body.Description);
  if (body.ErrorCode == "invalid_grant") return InvalidGrantTypeError(body.Description);
  return ServerError(response->StatusCode, body.ErrorCode, body.Description);
}

Result<Token> Client::GetToken(const TokenRequest& token_request) {
  rest::Values form = token_request.FormValues();
  // The default is set after FormValues, which has written an empty response_type when no types
  // were requested.
  if (token_request.ResponseTypes().empty()) form["response_type"] = {"uaa"};

  rest::Request request("POST", config_.UAAEndpoint + "/oauth/token");
  request.Set("Authorization", BasicAuthorization(config_.ClientID, config_.ClientSecret));
  request.Field("scope", "");
  for (const auto& [name, list] : form) {
    for (const auto& value : list) request.Field(name, value);
  }

  Token token;
  // The lambda writes into the local token, which is returned only after the error check below.
  rest::Target target([&](const json::Value& value) { return DecodeToken(value, token); });
  rest::Reply reply = client_.Do(request, target);
  if (reply.error) return Fail(MapError(*reply.error));
  return token;
}

// The IAM access token travels as a form parameter under its own grant type. No response types are
// set, so GetToken asks for "uaa".
Result<Token> Client::ConnectToIAM(const std::string& iam_access_token) {
  TokenRequest request{std::string(kGrantTypeIAMToken)};
  request.SetTokenParam("iam_token", iam_access_token);
  return GetToken(request);
}

Status Client::DisconnectIAM(const std::string& uaa_token) {
  rest::Request request("POST", config_.UAAEndpoint + "/oauth/token/disconnect");
  // No Basic client credentials are used here; the user's token authorises the call, so it must
  // already include any scheme word.
  request.Set("Authorization", uaa_token);
  rest::Reply reply = client_.Do(request);
  if (reply.error) return Fail(MapError(*reply.error));
  return {};
}

}  // namespace qn::sdk::auth::uaa

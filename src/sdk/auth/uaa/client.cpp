#include "sdk/auth/uaa/client.h"

#include "sdk/auth/json_members.h"

namespace qn::sdk::auth::uaa {
namespace {

Status DecodeToken(const nlohmann::json& value, Token& token) {
  std::int64_t expires_in = 0;  // must be an integer when present; its value is not kept
  for (Status status : {RequireObject(value), ReadString(value, "access_token", token.AccessToken),
                        ReadString(value, "refresh_token", token.RefreshToken),
                        ReadString(value, "token_type", token.TokenType), ReadString(value, "scope", token.Scope),
                        ReadInt64(value, "expires_in", expires_in)}) {
    if (!status) return status;
  }
  return {};
}

}  // namespace

Error MapError(const Error& error) {
  const auto* response = error.As<rest::ErrorResponse>();
  if (response == nullptr) return error;
  auto parsed = ParseJSON(response->Message);
  if (!parsed) return error;
  APIError body;
  for (Status status : {RequireObject(*parsed), ReadString(*parsed, "error", body.ErrorCode),
                        ReadString(*parsed, "error_description", body.Description)}) {
    if (!status) return error;
  }
  if (body.ErrorCode.empty()) return error;
  if (body.ErrorCode == "invalid-token") return InvalidTokenError(body.Description);
  if (body.ErrorCode == "invalid_grant") return InvalidGrantTypeError(body.Description);
  return ServerError(response->StatusCode, body.ErrorCode, body.Description);
}

Result<Token> Client::GetToken(const TokenRequest& token_request) {
  rest::Values form = token_request.FormValues();
  if (token_request.ResponseTypes().empty()) form["response_type"] = {"uaa"};

  rest::Request request("POST", config_.UAAEndpoint + "/oauth/token");
  request.Set("Authorization", BasicAuthorization(config_.ClientID, config_.ClientSecret));
  request.Field("scope", "");
  for (const auto& [name, list] : form) {
    for (const auto& value : list) request.Field(name, value);
  }

  Token token;
  rest::Target target([&](const nlohmann::json& value) { return DecodeToken(value, token); });
  rest::Reply reply = client_.Do(request, target);
  if (reply.error) return Fail(MapError(*reply.error));
  return token;
}

Result<Token> Client::ConnectToIAM(const std::string& iam_access_token) {
  TokenRequest request{std::string(kGrantTypeIAMToken)};
  request.SetTokenParam("iam_token", iam_access_token);
  return GetToken(request);
}

Status Client::DisconnectIAM(const std::string& uaa_token) {
  rest::Request request("POST", config_.UAAEndpoint + "/oauth/token/disconnect");
  request.Set("Authorization", uaa_token);
  rest::Reply reply = client_.Do(request);
  if (reply.error) return Fail(MapError(*reply.error));
  return {};
}

}  // namespace qn::sdk::auth::uaa

#include "sdk/auth/iam/client.h"

#include <algorithm>

#include "sdk/auth/json_members.h"

namespace qn::sdk::auth::iam {
namespace {

Status DecodeToken(const nlohmann::json& value, Token& token) {
  std::int64_t expiration = 0;
  for (Status status : {RequireObject(value), ReadString(value, "access_token", token.AccessToken),
                        ReadString(value, "refresh_token", token.RefreshToken),
                        ReadString(value, "token_type", token.TokenType), ReadString(value, "scope", token.Scope),
                        ReadInt64(value, "expiration", expiration), ReadString(value, "uaa_token", token.UAAToken),
                        ReadString(value, "uaa_refresh_token", token.UAARefreshToken),
                        ReadInt64(value, "qor_user_id", token.QORUserID), ReadString(value, "qor_token", token.QORToken)}) {
    if (!status) return status;
  }
  token.Expiry = std::chrono::sys_seconds(std::chrono::seconds(expiration));
  return {};
}

Status DecodeEndpoint(const nlohmann::json& value, Endpoint& endpoint) {
  for (Status status : {RequireObject(value), ReadString(value, "authorization_endpoint", endpoint.AuthURL),
                        ReadString(value, "token_endpoint", endpoint.TokenURL),
                        ReadString(value, "passcode_endpoint", endpoint.PasscodeURL)}) {
    if (!status) return status;
  }
  return {};
}

Status DecodeAPIError(const nlohmann::json& value, APIError& error) {
  for (Status status : {RequireObject(value), ReadString(value, "errorCode", error.ErrorCode),
                        ReadString(value, "errorMessage", error.ErrorMessage),
                        ReadString(value, "errorDetails", error.ErrorDetails)}) {
    if (!status) return status;
  }
  if (value.is_object() && value.contains("requirements")) {
    const auto& requirements = value["requirements"];
    for (Status status : {RequireObject(requirements), ReadString(requirements, "code", error.Requirements.ErrorCode),
                          ReadString(requirements, "error", error.Requirements.ErrorMessage)}) {
      if (!status) return status;
    }
  }
  return {};
}

void AddFields(rest::Request& request, const rest::Values& values) {
  for (const auto& [name, list] : values) {
    for (const auto& value : list) request.Field(name, value);
  }
}

}  // namespace

Error MapError(const Error& error) {
  const auto* response = error.As<rest::ErrorResponse>();
  if (response == nullptr) return error;
  auto parsed = ParseJSON(response->Message);
  APIError body;
  if (!parsed || !DecodeAPIError(*parsed, body) || body.ErrorCode.empty()) return error;
  const std::string& description = body.ErrorDetails.empty() ? body.ErrorMessage : body.ErrorDetails;
  if (body.ErrorCode == "QRNIM0400E") {
    return ExternalAuthenticationError(body.Requirements.ErrorCode, body.Requirements.ErrorMessage);
  }
  if (body.ErrorCode == "QRNIM0407E") return InvalidTokenError(description);
  return ServerError(response->StatusCode, body.ErrorCode, description);
}

Status Client::Send(rest::Request& request, const rest::Target& success) {
  rest::Reply reply = client_.Do(request, success);
  if (reply.error) return Fail(MapError(*reply.error));
  return {};
}

Result<Token> Client::GetToken(const TokenRequest& token_request) {
  rest::Values form = token_request.FormValues();
  const auto& types = token_request.ResponseTypes();
  if (std::find(types.begin(), types.end(), "uaa") != types.end()) {
    form["uaa_client_id"] = {config_.UAAClientID};
    form["uaa_client_secret"] = {config_.UAAClientSecret};
  }
  if (types.empty()) form["response_type"] = {"cloud_iam"};

  std::string url = config_.TokenEndpoint.empty() ? config_.IAMEndpoint + "/identity/token" : config_.TokenEndpoint;
  rest::Request request("POST", url);
  request.Set("Authorization", BasicAuthorization(config_.ClientID, config_.ClientSecret));
  AddFields(request, form);

  Token token;
  rest::Target target([&](const nlohmann::json& value) { return DecodeToken(value, token); });
  if (auto sent = Send(request, target); !sent) return Fail(sent.error());
  return token;
}

Result<Endpoint> Client::GetEndpoint() {
  rest::Request request("GET", config_.IAMEndpoint + "/identity/.well-known/openid-configuration");
  Endpoint endpoint;
  rest::Target target([&](const nlohmann::json& value) { return DecodeEndpoint(value, endpoint); });
  if (auto sent = Send(request, target); !sent) return Fail(sent.error());
  return endpoint;
}

Result<std::string> Client::InitiateQORPhoneFactor(const TokenRequest& token_request) {
  rest::Request request("POST", config_.IAMEndpoint + "/identity/initiate_qor_2fa");
  request.Set("Authorization", BasicAuthorization(config_.ClientID, config_.ClientSecret));
  AddFields(request, token_request.FormValues());
  std::string authentication_token;
  rest::Target target([&](const nlohmann::json& value) -> Status {
    if (auto object = RequireObject(value); !object) return object;
    return ReadString(value, "authenticationToken", authentication_token);
  });
  if (auto sent = Send(request, target); !sent) return Fail(sent.error());
  return authentication_token;
}

}  // namespace qn::sdk::auth::iam

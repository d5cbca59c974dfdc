/*
 * Sends token, discovery and second-factor requests to the identity service and turns its replies
 * into values or typed errors. Each public call builds a request and a target whose lambda decodes
 * a successful body into a local variable. Send runs the exchange and passes a failure through
 * MapError, and the local is returned only when Send succeeded. The lambdas capture that local by
 * reference, so it has to be declared before the target and outlive the exchange.
 */
#include "sdk/auth/iam/client.h"

#include <algorithm>

#include "sdk/json/fields.h"

namespace qn::sdk::auth::iam {
namespace {

using json::DecodeObject;
using json::Int64Field;
using json::StringField;

Status DecodeToken(const json::Value& value, Token& token) {
  std::int64_t expiration = 0;
  auto decoded = DecodeObject(
      value, {StringField("access_token", token.AccessToken), StringField("refresh_token", token.RefreshToken),
              StringField("token_type", token.TokenType), StringField("scope", token.Scope),
              Int64Field("expiration", expiration), StringField("uaa_token", token.UAAToken),
              StringField("uaa_refresh_token", token.UAARefreshToken), Int64Field("qor_user_id", token.QORUserID),
              StringField("qor_token", token.QORToken)});
  if (!decoded) return decoded;
  // The service gives an absolute time, not a lifetime: 3600 means 01:00:00 UTC on 1 January 1970.
  // An expiration left at 0 therefore yields the epoch itself.
  token.Expiry = std::chrono::sys_seconds(std::chrono::seconds(expiration));
  return {};
}

Status DecodeEndpoint(const json::Value& value, Endpoint& endpoint) {
  return DecodeObject(
      value, {StringField("authorization_endpoint", endpoint.AuthURL), StringField("token_endpoint", endpoint.TokenURL),
              StringField("passcode_endpoint", endpoint.PasscodeURL)});
}

// The code and error inside "requirements" land in the nested record, apart from the top-level
// pair, because MapError picks between the two.
Status DecodeAPIError(const json::Value& value, APIError& error) {
  auto& requirements = error.Requirements;
  return DecodeObject(value,
                      {StringField("errorCode", error.ErrorCode), StringField("errorMessage", error.ErrorMessage),
                       StringField("errorDetails", error.ErrorDetails),
                       json::ObjectField("requirements", {StringField("code", requirements.ErrorCode),
                                                          StringField("error", requirements.ErrorMessage)})});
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
  auto parsed = json::ParseObject(response->Message);
  APIError body;
  // A body that is no JSON object, fails to decode or has no errorCode says nothing more precise
  // than the REST failure, so the original error is kept with its status and message.
  if (!parsed || !DecodeAPIError(*parsed, body) || body.ErrorCode.empty()) return error;
  // The details win when present; the message is only the fallback.
  const std::string& description = body.ErrorDetails.empty() ? body.ErrorMessage : body.ErrorDetails;
  // This code reports the nested requirement instead: its code and error replace the top-level
  // ones, and the description chosen above goes unused.
  if (body.ErrorCode == "QRNIM0400E") {
    return ExternalAuthenticationError(body.Requirements.ErrorCode, body.Requirements.ErrorMessage);
  }
  if (body.ErrorCode == "QRNIM0407E") return InvalidTokenError(description);
  // Any other code keeps the HTTP status beside it, so callers can still branch on either.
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
  // The second client's credentials are sent only when "uaa" is among the requested types, for
  // instance with "cloud_iam,uaa".
  if (std::find(types.begin(), types.end(), "uaa") != types.end()) {
    form["uaa_client_id"] = {config_.UAAClientID};
    form["uaa_client_secret"] = {config_.UAAClientSecret};
  }
  // With no types FormValues writes an empty response_type, so the default has to be set after
  // that call. It also replaces a response_type given as a plain parameter.
  if (types.empty()) form["response_type"] = {"cloud_iam"};

  // A configured TokenEndpoint is used as the full URL, with no path appended.
  std::string url = config_.TokenEndpoint.empty() ? config_.IAMEndpoint + "/identity/token" : config_.TokenEndpoint;
  rest::Request request("POST", url);
  request.Set("Authorization", BasicAuthorization(config_.ClientID, config_.ClientSecret));
  AddFields(request, form);

  Token token;
  rest::Target target([&](const json::Value& value) { return DecodeToken(value, token); });
  if (auto sent = Send(request, target); !sent) return Fail(sent.error());
  return token;
}

Result<Endpoint> Client::GetEndpoint() {
  rest::Request request("GET", config_.IAMEndpoint + "/identity/.well-known/openid-configuration");
  Endpoint endpoint;
  rest::Target target([&](const json::Value& value) { return DecodeEndpoint(value, endpoint); });
  if (auto sent = Send(request, target); !sent) return Fail(sent.error());
  return endpoint;
}

// Takes the same form and client credentials as GetToken but adds no default response type and no
// UAA client fields. The address comes from IAMEndpoint even when a TokenEndpoint is configured.
Result<std::string> Client::InitiateQORPhoneFactor(const TokenRequest& token_request) {
  rest::Request request("POST", config_.IAMEndpoint + "/identity/initiate_qor_2fa");
  request.Set("Authorization", BasicAuthorization(config_.ClientID, config_.ClientSecret));
  AddFields(request, token_request.FormValues());
  std::string authentication_token;
  rest::Target target([&](const json::Value& value) -> Status {
    return DecodeObject(value, {StringField("authenticationToken", authentication_token)});
  });
  if (auto sent = Send(request, target); !sent) return Fail(sent.error());
  return authentication_token;
}

}  // namespace qn::sdk::auth::iam

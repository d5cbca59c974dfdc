// The identity services' token endpoints: the IAM service (/identity/token,
// with the password grant that logins use and the refresh-token grant that
// renewals use) and the UAA service (/oauth/token). Both demand HTTP Basic
// client authentication and speak their own error bodies.
#include <map>

#include <httplib.h>

#include "common/random_ids.h"
#include "sandbox/sandbox.h"
#include "sdk/text/base64.h"

namespace qn::tools::sandbox {
namespace {

using Ordered = nlohmann::ordered_json;
using httplib::Request;
using httplib::Response;

// Flattens the parsed form into a map, so the handlers can read a field with form["name"] and get
// an empty string when the client did not send it. They treat absent and empty fields alike for
// that reason.
std::map<std::string, std::string> FormFields(const Request& req) {
  httplib::Params params;
  httplib::detail::parse_query_text(req.body, params);
  std::map<std::string, std::string> fields;
  for (const auto& [k, v] : params) fields[k] = v;  // the last value of a name wins
  return fields;
}

// The client id and secret of an "Authorization: Basic ..." header.
bool BasicCredentials(const Request& req, std::string& id, std::string& secret) {
  std::string header = req.get_header_value("Authorization");
  // The scheme name is compared without regard to case, and the six characters include the space,
  // so the rest of the header is the Base64 text alone.
  if (header.size() < 6 || strncasecmp(header.c_str(), "Basic ", 6) != 0) return false;
  auto credentials = sdk::text::Base64Decode(header.substr(6), sdk::text::Base64Alphabet::kStandard);
  if (!credentials) return false;
  const std::string& decoded = *credentials;
  // Only the first colon separates the two parts, so a secret may itself contain colons. The
  // decoded text "cf:" gives the id "cf" and an empty secret, which is exactly what UaaToken asks
  // for.
  auto colon = decoded.find(':');
  if (colon == std::string::npos) return false;
  id = decoded.substr(0, colon);
  secret = decoded.substr(colon + 1);
  return true;
}

// The ordered JSON type keeps the members in the order they are added, so errorDetails, when there
// is one, comes before context.
void IamError(Response& res, int status, const std::string& code, const std::string& message,
              const std::string& details = "") {
  Ordered body = {{"errorCode", code}, {"errorMessage", message}};
  if (!details.empty()) body["errorDetails"] = details;
  body["context"] = {{"requestId", RandomHex(12)}};
  res.status = status;
  res.set_content(body.dump(), "application/json");
}

void UaaError(Response& res, int status, const std::string& error, const std::string& description) {
  res.status = status;
  res.set_content(Ordered{{"error", error}, {"error_description", description}}.dump(), "application/json");
}

// An empty user or password is refused even when no password is configured. Otherwise a configured
// password must match exactly, and with none configured every non-empty one passes, whoever the
// user is.
bool PasswordAccepted(const RouteContext& ctx, const std::string& user, const std::string& password) {
  if (user.empty() || password.empty()) return false;
  return ctx.options.password.empty() || password == ctx.options.password;
}

// Authenticates the client first, then turns one of two grants into a token pair, and finally adds
// a UAA pair if the response type asks for it. Every path that reaches the reply has set both
// tokens and email; the other paths return early with an error body, which is why tokens can be
// dereferenced without a further test.
void IamToken(RouteContext& ctx, const Request& req, Response& res) {
  std::string id, secret;
  // The client id must always be qr, while the secret is compared only when one is configured.
  if (!BasicCredentials(req, id, secret) || id != "qr" ||
      (!ctx.options.client_secret.empty() && secret != ctx.options.client_secret)) {
    return IamError(res, 401, "QRNIM0402E", "Client authentication failed");
  }
  auto form = FormFields(req);
  std::string grant = form["grant_type"];
  std::string email;
  std::optional<IssuedTokens> tokens;
  if (grant == "password") {
    if (!PasswordAccepted(ctx, form["username"], form["password"])) {
      return IamError(res, 400, "QRNIM0602E",
                      "The credentials you entered for the user '" + form["username"] + "' are incorrect");
    }
    email = form["username"];
    tokens = ctx.tokens.Issue(TokenKind::kIam, email);
  } else if (grant == "refresh_token") {
    tokens = ctx.tokens.Refresh(TokenKind::kIam, form["refresh_token"]);
    if (!tokens) {
      return IamError(res, 400, "QRNIM0407E", "Provided refresh token is invalid",
                      "The refresh token is unknown or has already been used");
    }
    // A refresh request carries no user name, so the email is read back from the access token just
    // obtained. The UAA pair below is issued for that email.
    ctx.tokens.Check(TokenKind::kIam, tokens->access_token, &email);
  } else {
    return IamError(res, 400, "QRNIM0109E", "Unsupported grant type '" + grant + "'");
  }
  Ordered body = {{"access_token", tokens->access_token}, {"refresh_token", tokens->refresh_token}};
  // Commas are added at both ends so that uaa is matched only as a whole list item. For example,
  // "cloud_iam,uaa" becomes ",cloud_iam,uaa," and contains ",uaa,", whereas "xuaa" becomes
  // ",xuaa," and does not.
  std::string response_types = "," + form["response_type"] + ",";
  if (response_types.find(",uaa,") != std::string::npos) {
    if (form["uaa_client_id"] != "cf") {
      return IamError(res, 400, "QRNIM0110E", "The uaa_client_id must be cf for the response type uaa");
    }
    IssuedTokens uaa = ctx.tokens.Issue(TokenKind::kUaa, email);
    body["uaa_token"] = uaa.access_token;
    body["uaa_refresh_token"] = uaa.refresh_token;
  }
  body["token_type"] = "Bearer";
  body["expires_in"] = tokens->lifetime;
  body["expiration"] = tokens->expiration;
  body["scope"] = "qor openid";
  // The state is persisted after the last token has been issued and before the handler returns, so
  // the client does not receive tokens that Persist has yet to handle.
  ctx.state.Persist();
  res.set_content(body.dump(), "application/json");
}

// Follows the same course as IamToken, but with the client cf, whose secret must be empty, and
// with a third grant that exchanges an IAM token for a UAA pair. Bad credentials and bad tokens
// answer 401 here, while IamToken answers 400 for them and keeps 401 for client authentication.
void UaaToken(RouteContext& ctx, const Request& req, Response& res) {
  std::string id, secret;
  if (!BasicCredentials(req, id, secret) || id != "cf" || !secret.empty()) {
    return UaaError(res, 401, "unauthorized", "Bad credentials");
  }
  auto form = FormFields(req);
  std::string grant = form["grant_type"];
  std::optional<IssuedTokens> tokens;
  if (grant == "password") {
    if (!PasswordAccepted(ctx, form["username"], form["password"])) {
      return UaaError(res, 401, "unauthorized", "Bad credentials");
    }
    tokens = ctx.tokens.Issue(TokenKind::kUaa, form["username"]);
  } else if (grant == "refresh_token") {
    tokens = ctx.tokens.Refresh(TokenKind::kUaa, form["refresh_token"]);
    if (!tokens) return UaaError(res, 401, "invalid-token", "Invalid refresh token (unknown or already used)");
  } else if (grant == "iam_token") {
    std::string email;
    // The check does two jobs: it rejects an IAM token that is not valid, and it supplies the
    // email for which the UAA tokens are issued.
    if (ctx.tokens.Check(TokenKind::kIam, form["iam_token"], &email) != AccessCheck::kValid) {
      return UaaError(res, 401, "invalid-token", "The IAM token is not valid");
    }
    tokens = ctx.tokens.Issue(TokenKind::kUaa, email);
  } else {
    return UaaError(res, 400, "unsupported_grant_type", "Unsupported grant type: " + grant);
  }
  ctx.state.Persist();
  Ordered body = {{"access_token", tokens->access_token}, {"token_type", "bearer"},
                  {"refresh_token", tokens->refresh_token}, {"expires_in", tokens->lifetime},
                  {"scope", "cloud_controller.read openid"}, {"jti", RandomHex(16)}};
  res.set_content(body.dump(), "application/json");
}

}  // namespace

// The handlers hold ctx by reference and run when requests arrive, long after this function has
// returned, so ctx must outlive the server's use of them.
void RegisterIdentityRoutes(httplib::Server& server, RouteContext& ctx) {
  server.Post("/identity/token", [&](const Request& req, Response& res) { IamToken(ctx, req, res); });
  server.Post("/oauth/token", [&](const Request& req, Response& res) { UaaToken(ctx, req, res); });
  server.Post("/oauth/token/disconnect", [&](const Request& req, Response& res) {
    // Seven is the length of "Bearer " with its space. Capping the offset at the header's size
    // keeps substr from throwing on a missing or short header; the token is then an empty string.
    if (ctx.tokens.Check(TokenKind::kUaa, req.get_header_value("Authorization").substr(
                                                 std::min<size_t>(7, req.get_header_value("Authorization").size()))) !=
        AccessCheck::kValid) {
      return UaaError(res, 401, "invalid-token", "The token is not valid");
    }
    res.status = 200;
  });
  server.Get("/identity/.well-known/openid-configuration", [&](const Request& req, Response& res) {
    // The addresses are built from the Host header of the request, so they name the host and port
    // by which the client reached the sandbox, including a port chosen at start.
    std::string base = ctx.scheme + "://" + req.get_header_value("Host");
    Ordered body = {{"issuer", base + "/identity"},
                    {"authorization_endpoint", base + "/identity/authorize"},
                    {"token_endpoint", base + "/identity/token"},
                    {"passcode_endpoint", base + "/identity/passcode"}};
    res.set_content(body.dump(), "application/json");
  });
}

}  // namespace qn::tools::sandbox

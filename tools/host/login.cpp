/*
 * Exchanges a user's password for tokens at the identity service and keeps the result in the two
 * session files. RequestSession only talks to the service and returns a Session; StoreSession
 * writes it to disk, and ClearSession empties the same tokens and account again. Both writers load
 * each file before changing it, so keys they do not set survive, and they finish the main file
 * before they touch the Cloud Foundry one.
 */
#include "host/login.h"

#include <httplib.h>

#include "host/config_files.h"
#include "sdk/text/base64.h"

namespace qn::tools::host {
namespace {

using Ordered = nlohmann::ordered_json;

// Reads the middle part of a token made of three parts joined by dots. In "aaa.bbb.ccc" the dots
// are at 3 and 7, so substr(4, 3) gives "bbb". A token of another shape, or a payload that does
// not decode to a JSON object, gives an empty object, and the claims then read as empty strings.
Ordered Claims(const std::string& token) {
  auto first = token.find('.');
  auto second = token.find('.', first + 1);
  if (first == std::string::npos || second == std::string::npos) return Ordered::object();
  auto payload = sdk::text::Base64Decode(token.substr(first + 1, second - first - 1),
                                         sdk::text::Base64Alphabet::kURLSafe, sdk::text::Base64Padding::kUnpadded);
  if (!payload) return Ordered::object();
  Ordered claims = Ordered::parse(*payload, nullptr, false);
  return claims.is_object() ? claims : Ordered::object();
}

// The contains() test has to come first: indexing a const object with a missing key is undefined
// behaviour in nlohmann::json. Missing and non-string values both give an empty string.
std::string Text(const Ordered& object, const char* key) {
  return object.contains(key) && object[key].is_string() ? object[key].get<std::string>() : "";
}

}  // namespace

sdk::Result<Session> RequestSession(const LoginRequest& request) {
  httplib::Client client(request.identity_url);
  // Without a CA file the client keeps its default trust settings.
  if (!request.ca_file.empty()) client.set_ca_cert_path(request.ca_file.c_str());
  client.set_basic_auth("qr", std::getenv("ZEFRACLOUD_IAM_CLIENT_SECRET") ? std::getenv("ZEFRACLOUD_IAM_CLIENT_SECRET")
                                                                           : "");
  client.set_connection_timeout(10);
  client.set_read_timeout(30);
  httplib::Params form{{"grant_type", "password"},   {"username", request.user}, {"password", request.password},
                       {"response_type", "cloud_iam,uaa"}, {"uaa_client_id", "cf"},  {"uaa_client_secret", ""}};
  auto reply = client.Post("/identity/token", {{"Accept", "application/json"}}, form);
  // An empty result means no HTTP reply arrived at all; replies with an error status are handled
  // further down.
  if (!reply) {
    return sdk::Fail("cannot reach the identity service at " + request.identity_url + ": " +
                     httplib::to_string(reply.error()));
  }
  // Parsed before the status is examined, because an error reply may carry an errorMessage. A body
  // that is not JSON is tolerated here and merely leaves the message out.
  Ordered body = Ordered::parse(reply->body, nullptr, false);
  if (reply->status != 200) {
    std::string message = body.is_object() ? Text(body, "errorMessage") : "";
    return sdk::Fail("login failed (status " + std::to_string(reply->status) + ")" +
                     (message.empty() ? "" : ": " + message));
  }
  // The access token is the one field a successful reply must have; the others may end up empty.
  if (!body.is_object() || Text(body, "access_token").empty()) {
    return sdk::Fail("the identity service answered without an access token");
  }
  Session session;
  // Falls back to "Bearer" because StoreSession puts the type in front of the token.
  session.token_type = Text(body, "token_type").empty() ? "Bearer" : Text(body, "token_type");
  session.access_token = Text(body, "access_token");
  session.refresh_token = Text(body, "refresh_token");
  session.uaa_token = Text(body, "uaa_token");
  session.uaa_refresh_token = Text(body, "uaa_refresh_token");
  Ordered claims = Claims(session.access_token);
  session.email = Text(claims, "email");
  // The account's identifier sits one level down, in the "bss" member of the "account" claim.
  if (claims.contains("account") && claims["account"].is_object()) session.account_guid = Text(claims["account"], "bss");
  session.account_name = Text(claims, "account_name");
  return session;
}

sdk::Status StoreSession(const LoginRequest& request, const Session& session) {
  ConfigFile main = ConfigFile::Main();
  if (auto loaded = main.Load(); !loaded) return loaded;
  main.Set("APIEndpoint", request.identity_url);
  main.Set("CloudType", "public");
  main.Set("CloudName", "zefracloud");
  main.Set("Region", request.region);
  // Region "us-east" is stored with the RegionID "zf:us-east".
  main.Set("RegionID", "zf:" + request.region);
  main.Set("IAMEndpoint", request.identity_url);
  // Stored ready for use as a header value, such as "Bearer" followed by a blank and the token.
  main.Set("IAMToken", session.token_type + " " + session.access_token);
  main.Set("IAMRefreshToken", session.refresh_token);
  main.Set("Account", {{"GUID", session.account_guid}, {"Name", session.account_name}, {"Owner", session.email}});
  main.Set("SDKVersion", "0.3.0");
  if (auto saved = main.Save(); !saved) return saved;

  ConfigFile cf = ConfigFile::CloudFoundry();
  if (auto loaded = cf.Load(); !loaded) return loaded;
  cf.Set("ConfigVersion", 3);
  cf.Set("AuthorizationEndpoint", request.identity_url);
  cf.Set("UaaEndpoint", request.identity_url);
  // Without a UAA token the value stays empty, so no bare "bearer " prefix is saved.
  cf.Set("AccessToken", session.uaa_token.empty() ? "" : "bearer " + session.uaa_token);
  cf.Set("RefreshToken", session.uaa_refresh_token);
  return cf.Save();
}

sdk::Status ClearSession() {
  ConfigFile main = ConfigFile::Main();
  if (auto loaded = main.Load(); !loaded) return loaded;
  main.Set("IAMToken", "");
  main.Set("IAMRefreshToken", "");
  main.Set("Account", {{"GUID", ""}, {"Name", ""}, {"Owner", ""}});
  main.Set("ResourceGroup", {{"GUID", ""}, {"Name", ""}, {"State", ""}, {"Default", false}, {"QuotaID", ""}});
  if (auto saved = main.Save(); !saved) return saved;
  ConfigFile cf = ConfigFile::CloudFoundry();
  if (auto loaded = cf.Load(); !loaded) return loaded;
  cf.Set("AccessToken", "");
  cf.Set("RefreshToken", "");
  // Get returns a const reference, so a copy is edited and set back. Only GUID and Name are
  // emptied, which keeps the saved QuotaDefinition, while SpaceFields is replaced whole.
  Ordered org = cf.Get("OrganizationFields");
  org["GUID"] = "";
  org["Name"] = "";
  cf.Set("OrganizationFields", org);
  cf.Set("SpaceFields", {{"GUID", ""}, {"Name", ""}, {"AllowSSH", false}});
  return cf.Save();
}

}  // namespace qn::tools::host

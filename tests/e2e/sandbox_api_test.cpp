// The sandbox as a client sees it: over TLS with its generated CA, with
// tokens from its identity endpoints, in the service's own forms.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <regex>

#include "sandbox/pdf.h"
#include "sdk/text/base64.h"
#include "support/sandbox_client.h"
#include "support/sandbox_fixture.h"

namespace qn::testing {
namespace {

using Json = nlohmann::json;

// Uses EXPECT rather than ASSERT because it returns a value. A transport failure is recorded and
// gives a null Json, on which a lookup such as ["status"] yields null, so the caller's comparison
// fails instead of crashing. Parsing runs with exceptions off, so a malformed body comes back as a
// discarded value, not as a throw from here.
Json Parse(const httplib::Result& reply) {
  EXPECT_TRUE(reply) << httplib::to_string(reply.error());
  return reply ? Json::parse(reply->body, nullptr, false) : Json();
}

// The service's error body: one item with a code (and the given target) and a trace.
void ExpectServiceError(const httplib::Result& reply, int status, const std::string& code,
                        const std::string& target = "") {
  // An ASSERT in this helper returns from the helper alone. The calling test, or the loop over a
  // table of cases, carries on with its next request.
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, status) << reply->body;
  Json body = Json::parse(reply->body, nullptr, false);
  // Guards the lookups below: a body that failed to parse is a discarded value, not an object, and
  // indexing it by name would throw.
  ASSERT_TRUE(body.is_object()) << reply->body;
  // If "errors" is absent, the lookup inserts null, whose size is 0, so the check fails cleanly
  // before element 0 is touched.
  ASSERT_EQ(body["errors"].size(), 1u) << reply->body;
  EXPECT_EQ(body["errors"][0]["code"], code) << reply->body;
  // Tests the expected code, which equals the received one once the comparison above holds.
  // Lower-case words joined by single underscores pass, as in "not_found"; "Not-Found" or
  // "not__found" would not.
  EXPECT_TRUE(std::regex_match(code, std::regex("^[a-z]+(_[a-z]+)*$")));
  EXPECT_FALSE(body["errors"][0]["message"].get<std::string>().empty());
  // An empty target means "not checked": a reply that does carry a target still passes.
  if (!target.empty()) {
    EXPECT_EQ(body["errors"][0]["target"]["name"], target) << reply->body;
  }
  EXPECT_TRUE(std::regex_match(body["trace"].get<std::string>(), std::regex("^[A-Za-z0-9_-]+$")));
}

// Orders a dedicated gateway that differs between calls only in its name, and returns the decoded
// reply. The status check is not fatal, so after a refusal the caller receives the error body and
// finds no "id" in it.
Json CreateGateway(httplib::Client& client, const std::string& token, const std::string& name) {
  // Each two-element list that starts with a string becomes a member, so the nested {{"id", ""}}
  // is the object {"id":""} and not an array. The empty id must be accepted here, while a
  // non-empty one that is no UUID is refused in the bad-request cases.
  Json body = {{"name", name},          {"type", "dedicated"},          {"bgp_asn", 64999},
               {"location_name", "dal03"}, {"cross_connect_router", "xcr01.dal03"}, {"speed_mbps", 1000},
               {"global", false},       {"metered", true},              {"resource_group", {{"id", ""}}}};
  auto reply = client.Post(std::string("/v1/gateways?") + kVersion, Bearer(token), body.dump(), "application/json");
  EXPECT_TRUE(reply && reply->status == 201) << (reply ? reply->body : "no reply");
  return Parse(reply);
}

// Follows one token from the password grant through its claims to a first authorised request. The
// fixture starts without gateways, which is why the listing is expected to be an empty array.
TEST(SandboxApi, TokenFromPasswordGrantListsGatewaysOverTls) {
  SandboxFixture fixture;
  auto client = fixture.Client();
  // The user name identifies the client program, not the person; the person's name and password
  // travel in the form. The password beside "qr" is not compared: "any" works here and an empty
  // one works in the renewal test.
  client->set_basic_auth("qr", "any");
  auto token = client->Post("/identity/token", httplib::Params{{"grant_type", "password"},
                                                               {"username", "dev@example.com"},
                                                               {"password", "pw"}});
  Json reply = Parse(token);
  ASSERT_EQ(token->status, 200) << token->body;
  EXPECT_EQ(reply["token_type"], "Bearer");
  EXPECT_TRUE(reply["expiration"].is_number_integer());

  // The access token is JWT-shaped, with the e-mail, the account and exp in its claims.
  std::string access = reply["access_token"];
  // The claims are the middle of three parts separated by dots. For "aaa.bbbb.cc" the first dot is
  // at 3 and the last at 8, so substr(4, 8 - 3 - 1) takes the four characters "bbbb". JWT parts
  // use the URL-safe alphabet without padding, hence the two decoder options.
  auto dot = access.find('.');
  auto claims_text = sdk::text::Base64Decode(access.substr(dot + 1, access.rfind('.') - dot - 1),
                                             sdk::text::Base64Alphabet::kURLSafe, sdk::text::Base64Padding::kUnpadded);
  ASSERT_TRUE(claims_text);
  Json claims = Json::parse(*claims_text);
  EXPECT_EQ(claims["email"], "dev@example.com");
  EXPECT_EQ(claims["account"]["bss"], fixture.sandbox().tokens().account().guid);
  EXPECT_EQ(claims["exp"], reply["expiration"]);

  auto list = client->Get(std::string("/v1/gateways?") + kVersion, Bearer(access));
  ASSERT_EQ(list->status, 200) << list->body;
  Json page = Parse(list);
  EXPECT_EQ(page["gateways"], Json::array());
  // The link spells out the default page size of 25 although the request gave no limit, and puts
  // limit before the version. The comparison is exact, so a change of parameter order fails it.
  EXPECT_EQ(page["first"]["href"], fixture.sandbox().url() + "/v1/gateways?limit=25&" + kVersion);
  // On the last page the member is left out altogether, not sent as null.
  EXPECT_FALSE(page.contains("next"));
}

// With four locations and a limit of 3, the pages hold 3 and 1 items. The second request is built
// only from the link in the first reply.
TEST(SandboxApi, PagesFollowNextLinksAndHonourLimit) {
  SandboxFixture fixture;
  auto client = fixture.Client();
  auto token = fixture.AccessToken();
  auto first = Parse(client->Get(std::string("/v1/offering_types/DEDICATED/locations?limit=3&") + kVersion,
                                 Bearer(token)));
  EXPECT_EQ(first["locations"].size(), 3u);
  EXPECT_EQ(first["limit"], 3);
  EXPECT_EQ(first["total_count"], 4);
  std::string next = first["next"]["href"];
  std::smatch start;
  // Accepts start as the first or a later parameter. Only its presence is required here; its value
  // goes back to the sandbox untouched inside the link.
  ASSERT_TRUE(std::regex_search(next, start, std::regex("[?&]start=([^&]+)"))) << next;
  // The link is absolute but the client wants a path, so the sandbox's own URL is cut off the
  // front, leaving "/v1/..." with its query.
  auto second = Parse(client->Get(next.substr(fixture.sandbox().url().size()), Bearer(token)));
  EXPECT_EQ(second["locations"].size(), 1u);
  EXPECT_EQ(second["locations"][0]["name"], "tok01");
  EXPECT_FALSE(second.contains("next"));
  // A limit of 0 means the default page size.
  auto whole = Parse(client->Get(std::string("/v1/offering_types/DEDICATED_HOSTING/speeds?limit=0&") + kVersion,
                                 Bearer(token)));
  EXPECT_EQ(whole["limit"], 25);
  EXPECT_EQ(whole["speeds"].size(), 2u);
  auto routers = Parse(client->Get(std::string("/v1/locations/dal03/offering_types/DEDICATED?") + kVersion,
                                   Bearer(token)));
  // The extra parentheses are needed: without them the preprocessor would split the braced value
  // at its commas and pass too many arguments to the macro.
  EXPECT_EQ(routers["cross_connect_routers"][0], (Json{{"router_name", "xcr01.dal03"}, {"total_connections", 12}}));
}

// Sends each row of the table with a valid token, so the refusal comes from the request itself.
// The rows also fix the order of the checks, because many of them could fail for more than one
// reason.
TEST(SandboxApi, BadRequestsGetTheServiceErrorBody) {
  SandboxFixture fixture;
  auto client = fixture.Client();
  auto token = fixture.AccessToken();
  std::string v = std::string("?") + kVersion;
  // One request and the error it must produce. An empty body means none is sent, and an empty
  // target leaves the target unchecked.
  struct Case {
    const char* method;
    std::string path;
    std::string body;
    int status;
    const char* code;
    const char* target;
  } cases[] = {
      {"GET", "/v1/gateways", "", 400, "missing_version", "version"},
      {"GET", "/v1/gateways?version=yesterday", "", 400, "invalid_version", "version"},
      {"GET", "/v1/gateways" + v + "&limit=101", "", 400, "invalid_limit", "limit"},
      {"GET", "/v1/gateways" + v + "&start=abc", "", 400, "invalid_start", "start"},
      {"GET", "/v1/offering_types/SHARED/locations" + v, "", 404, "offering_type_not_found", "offering_type"},
      {"GET", "/v1/locations/nowhere/offering_types/DEDICATED" + v, "", 404, "location_not_found", "name"},
      {"GET", "/v1/gateways/no-such-id" + v, "", 404, "not_found", "id"},
      {"DELETE", "/v1/gateways/no-such-id" + v, "", 404, "not_found", "id"},
      {"GET", "/v1/gateways/no-such-id/loas" + v, "", 404, "not_found", "gateway_id"},
      {"GET", "/v1/gateways/no-such-id/virtual_connections" + v, "", 404, "not_found", "gateway_id"},
      {"GET", "/v1/no/such/path" + v, "", 404, "not_found", ""},
      // Malformed bodies, wrong types, missing and unknown values.
      {"POST", "/v1/gateways" + v, "{not json", 400, "invalid_request_body", ""},
      {"POST", "/v1/gateways" + v, "[1,2]", 400, "invalid_request_body", ""},
      {"POST", "/v1/gateways" + v, R"({"name":"g","type":"dedicated","bgp_asn":"64999"})", 400, "invalid_field_type",
       "bgp_asn"},
      {"POST", "/v1/gateways" + v, R"({"name":"g","type":"dedicated","bgp_asn":1.5})", 400, "invalid_field_type",
       "bgp_asn"},
      {"POST", "/v1/gateways" + v, R"({"type":"dedicated"})", 400, "missing_field", "name"},
      {"POST", "/v1/gateways" + v, R"({"name":"g","type":"shared","bgp_asn":1})", 400, "invalid_gateway_type", "type"},
      {"POST", "/v1/gateways" + v,
       R"({"name":"g","type":"dedicated","bgp_asn":1,"location_name":"nowhere","cross_connect_router":"x","speed_mbps":1000})",
       400, "invalid_location", "location_name"},
      {"POST", "/v1/gateways" + v,
       R"({"name":"g","type":"dedicated","bgp_asn":1,"location_name":"dal03","cross_connect_router":"xcr01.dal03","speed_mbps":3})",
       400, "invalid_speed", "speed_mbps"},
      {"POST", "/v1/gateways" + v,
       R"({"name":"g","type":"dedicated","bgp_asn":1,"location_name":"dal03","cross_connect_router":"xcr01.dal03","speed_mbps":1000,"resource_group":{"id":"not-a-uuid"}})",
       400, "invalid_resource_group", "resource_group.id"},
      {"PATCH", "/v1/gateways/any" + v, R"({"operational_status":"provisioned"})", 400, "invalid_operational_status",
       "operational_status"},
      {"PATCH", "/v1/gateways/any" + v, R"({"global":"yes"})", 400, "invalid_field_type", "global"},
      {"POST", "/v1/gateways/any/virtual_connections" + v, R"({"name":"c","type":"vpc"})", 400, "missing_field",
       "network_id"},
      {"POST", "/v1/gateways/any/virtual_connections" + v, R"({"name":"c","type":"classic"})", 404, "not_found",
       "gateway_id"},
  };
  // No gateway is ever created, so the rows for "/v1/gateways/any" show that the body is checked
  // before the gateway is looked up: a vpc connection without network_id gets 400, while a valid
  // classic one gets as far as the 404 for gateway_id.
  for (const auto& c : cases) {
    // All rows fail at the same source line, so the trace is what tells which request went wrong.
    SCOPED_TRACE(std::string(c.method) + " " + c.path + " " + c.body);
    httplib::Request req;
    req.method = c.method;
    req.path = c.path;
    req.headers = Bearer(token);
    if (!c.body.empty()) {
      req.body = c.body;
      req.set_header("Content-Type", "application/json");
    }
    ExpectServiceError(client->send(req), c.status, c.code, c.target);
  }
}

// Walks a token through missing, malformed, valid, expired and renewed. The steps depend on each
// other: the refresh token must be spent before its reuse can be refused.
TEST(SandboxApi, ChecksTokensAndRenewsThemOnce) {
  SandboxFixture fixture;
  auto client = fixture.Client();
  std::string path = std::string("/v1/gateways?") + kVersion;
  ExpectServiceError(client->Get(path), 401, "missing_token", "Authorization");
  ExpectServiceError(client->Get(path, Bearer("not.a.token")), 401, "invalid_token");

  // Issued directly in the sandbox, which hands over the refresh token together with the access
  // token.
  auto issued = fixture.sandbox().tokens().Issue(tools::sandbox::TokenKind::kIam, "dev@example.com");
  EXPECT_EQ(client->Get(path, Bearer(issued.access_token))->status, 200);
  // Expires the access token without waiting for its lifetime to pass. The refresh token has to
  // survive this, since it is redeemed below.
  fixture.sandbox().tokens().ExpireAll();
  ExpectServiceError(client->Get(path, Bearer(issued.access_token)), 401, "token_expired");

  client->set_basic_auth("qr", "");
  httplib::Params refresh{{"grant_type", "refresh_token"}, {"refresh_token", issued.refresh_token}};
  auto renewed = client->Post("/identity/token", refresh);
  ASSERT_EQ(renewed->status, 200) << renewed->body;
  EXPECT_EQ(client->Get(path, Bearer(Parse(renewed)["access_token"]))->status, 200);
  // A refresh token works once.
  auto reused = client->Post("/identity/token", refresh);
  EXPECT_EQ(reused->status, 400);
  // This endpoint reports its errors under "errorCode", not in the service's "errors" list, so
  // ExpectServiceError does not fit.
  EXPECT_EQ(Parse(reused)["errorCode"], "QRNIM0407E");

  // A separate client keeps the "cf" login apart from "qr". The /oauth/token endpoint answers an
  // unknown refresh token with 401 and "error", where /identity/token gives 400 and "errorCode"
  // for a spent one.
  auto uaa = fixture.Client();
  uaa->set_basic_auth("cf", "");
  auto unknown = uaa->Post("/oauth/token", httplib::Params{{"grant_type", "refresh_token"}, {"refresh_token", "x"}});
  EXPECT_EQ(unknown->status, 401);
  EXPECT_EQ(Parse(unknown)["error"], "invalid-token");
  auto wrong_client = fixture.Client();
  wrong_client->set_basic_auth("someone", "");
  // The refresh token is already spent, which gave 400 for "qr". Getting 401 here shows that the
  // client login is checked before the token.
  EXPECT_EQ(wrong_client->Post("/identity/token", refresh)->status, 401);
}

// Takes one gateway through create_pending, loa_created, awaiting_completion_notice and
// provisioned, trying wrong steps in between. Each refusal must leave the state as it was, or the
// valid step after it would fail.
TEST(SandboxApi, GatewayLifecycleFromOrderToProvisioned) {
  SandboxFixture fixture;
  auto client = fixture.Client();
  auto token = fixture.AccessToken();
  auto auth = Bearer(token);
  std::string v = std::string("?") + kVersion;
  Json created = CreateGateway(*client, token, "gw-one");
  EXPECT_EQ(created["operational_status"], "create_pending");
  std::string id = created["id"];
  std::string base = "/v1/gateways/" + id;

  // The single-gateway read also answers without a version (the LOA command sends none).
  EXPECT_EQ(Parse(client->Get(base, auth))["operational_status"], "loa_created");
  auto loa = client->Get(base + "/loas" + v, auth);
  ASSERT_EQ(loa->status, 200);
  EXPECT_TRUE(loa->body.starts_with("%PDF-1.4"));
  EXPECT_NE(loa->body.find("%%EOF"), std::string::npos);

  httplib::MultipartFormDataItems pdf = {{"upload", tools::sandbox::MakePdf("Completion notice", {"done"}),
                                          "completion_notice.pdf", "application/octet-stream"}};
  // The PDF is the same one accepted later, so the only thing wrong is the moment: the LOA has not
  // been accepted yet.
  ExpectServiceError(client->Put(base + "/completion_notices" + v, auth, pdf), 400, "invalid_state");
  ExpectServiceError(client->Patch(base + v, auth, R"({"operational_status":"loa_rejected"})", "application/json"),
                     400, "missing_field", "loa_reject_reason");

  auto accepted = client->Patch(base + v, auth, R"({"global":true,"operational_status":"loa_accepted"})",
                                "application/json");
  // The status sent is a decision and the status returned is the state it leads to, so
  // loa_accepted is answered with awaiting_completion_notice.
  EXPECT_EQ(Parse(accepted)["operational_status"], "awaiting_completion_notice");
  EXPECT_EQ(Parse(accepted)["global"], true);

  // Named like a PDF but holding plain text: the file name alone must not get it through.
  httplib::MultipartFormDataItems text = {{"upload", "plain text", "completion_notice.pdf", ""}};
  ExpectServiceError(client->Put(base + "/completion_notices" + v, auth, text), 400, "invalid_file_type", "upload");
  // Shows that the refused upload stored nothing, so it has to run before the valid upload.
  ExpectServiceError(client->Get(base + "/completion_notices" + v, auth), 404, "completion_notice_not_found");
  EXPECT_EQ(client->Put(base + "/completion_notices" + v, auth, pdf)->status, 201);
  // No further update is sent; the accepted notice alone leads to provisioned with the link up.
  Json provisioned = Parse(client->Get(base + v, auth));
  EXPECT_EQ(provisioned["operational_status"], "provisioned");
  EXPECT_EQ(provisioned["link_status"], "UP");
  EXPECT_EQ(client->Get(base + "/completion_notices" + v, auth)->body, pdf[0].content);

  // Virtual connections: created pending, attached on the next read, updated, deleted.
  std::string vcs = base + "/virtual_connections";
  auto vc = client->Post(vcs + v, auth, R"({"name":"vc1","type":"classic"})", "application/json");
  ASSERT_EQ(vc->status, 201) << vc->body;
  EXPECT_EQ(Parse(vc)["status"], "pending");
  EXPECT_FALSE(Parse(vc).contains("network_id"));
  std::string vc_id = Parse(vc)["id"];
  // Listing counts as the next read, so the connection that was pending a moment ago is now
  // attached.
  Json listed = Parse(client->Get(vcs + v, auth));
  EXPECT_EQ(listed["virtual_connections"][0]["status"], "attached");
  EXPECT_EQ(Parse(client->Patch(vcs + "/" + vc_id + v, auth, R"({"status":"rejected"})", "application/json"))["status"],
            "rejected");
  // The name stays taken even though the first connection is now rejected. This must come before
  // the delete, which removes the connection holding it.
  EXPECT_EQ(client->Post(vcs + v, auth, R"({"name":"vc1","type":"classic"})", "application/json")->status, 409);
  EXPECT_EQ(client->Delete(vcs + "/" + vc_id + v, auth)->status, 204);
  ExpectServiceError(client->Get(vcs + "/" + vc_id + v, auth), 404, "not_found", "id");

  EXPECT_EQ(client->Delete(base + v, auth)->status, 204);
  ExpectServiceError(client->Get(base + v, auth), 404, "not_found", "id");
}

TEST(SandboxApi, InjectedFaultsAnswerTheNextRequestsThenStop) {
  SandboxFixture fixture;
  auto client = fixture.Client();
  auto auth = Bearer(fixture.AccessToken());
  std::string path = std::string("/v1/gateways?") + kVersion;
  // Faults are set without a token. Count 2 covers exactly the two requests of the loop below, and
  // the third must get the normal answer again.
  auto added = client->Post("/_sandbox/faults", R"({"path":"/v1/gateways","status":503,"body":"busy","count":2})",
                            "application/json");
  ASSERT_EQ(added->status, 201) << added->body;
  for (int i = 0; i < 2; ++i) {
    auto reply = client->Get(path, auth);
    EXPECT_EQ(reply->status, 503);
    EXPECT_EQ(reply->body, "busy");
  }
  EXPECT_EQ(client->Get(path, auth)->status, 200);

  // Without a count the fault serves a single request. The trailing * makes the pattern cover
  // /v1/gateways.
  ASSERT_EQ(client->Post("/_sandbox/faults", R"({"path":"/v1/*","drop":true})", "application/json")->status, 201);
  auto dropped = client->Get(path, auth);
  // A dropped connection may surface as no result or as a broken one, so the only outcome ruled
  // out is a complete 200 reply with a body.
  EXPECT_FALSE(dropped && dropped->status == 200 && !dropped->body.empty());
  EXPECT_EQ(client->Get(path, auth)->status, 200);

  EXPECT_EQ(client->Post("/_sandbox/faults", R"({"path":"no-slash","status":500})", "application/json")->status, 400);
}

TEST(SandboxApi, StateFileKeepsGatewaysAndTokensAcrossRestarts) {
  TempDir dir;
  tools::sandbox::SandboxOptions options;
  options.state_dir = dir / "state";
  options.state_file = dir / "state.json";
  // Plain HTTP lets an ordinary httplib client connect without the generated CA.
  options.plain_http = true;
  std::string token, id;
  {
    // The block destroys the first sandbox before the file is examined and before a second one
    // starts on the same state.
    auto sandbox = tools::sandbox::Sandbox::Start(options);
    ASSERT_TRUE(sandbox) << sandbox.error().Text();
    EXPECT_TRUE((*sandbox)->url().starts_with("http://127.0.0.1:"));
    token = (*sandbox)->tokens().Issue(tools::sandbox::TokenKind::kIam, "dev@example.com").access_token;
    httplib::Client client((*sandbox)->url());
    id = CreateGateway(client, token, "kept")["id"];
  }
  struct stat info {};
  ASSERT_EQ(stat((dir / "state.json").c_str(), &info), 0);
  // The mask drops the file type bits and keeps the permissions: read and write for the owner,
  // nothing for anyone else.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(ReadFile(dir / "state.json").find(token), std::string::npos) << "tokens are kept as digests only";

  auto sandbox = tools::sandbox::Sandbox::Start(options);
  ASSERT_TRUE(sandbox) << sandbox.error().Text() << ReadFile(dir / "state.json");
  // The client is built anew from the second sandbox's URL, as the port need not be the same. The
  // token from the first run must still be accepted, although its text is not in the file.
  httplib::Client client((*sandbox)->url());
  auto reply = client.Get("/v1/gateways/" + id + "?" + kVersion, Bearer(token));
  ASSERT_EQ(reply->status, 200) << reply->body;
  EXPECT_EQ(Json::parse(reply->body)["name"], "kept");
}

}  // namespace
}  // namespace qn::testing

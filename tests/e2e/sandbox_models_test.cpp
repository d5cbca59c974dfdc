// The sandbox speaks through the client's models: its replies decode with
// the models' decoders and are written byte for byte as their encoders write
// them, and request bodies are held to the models' constraints.
#include <gtest/gtest.h>

#include "client/models/catalogue.h"
#include "client/models/gateway.h"
#include "client/models/service_error.h"
#include "client/models/virtual_connection.h"
#include "support/sandbox_client.h"
#include "support/sandbox_fixture.h"

namespace qn::testing {
namespace {

namespace models = client::models;

// Decodes a reply with the model R, checks its constraints, and checks that
// writing it again gives the very bytes the sandbox sent.
template <class R>
R DecodeExactly(const httplib::Result& reply, int status) {
  // ASSERT macros return without a value and so cannot be used in a function that returns R. Each
  // failure that leaves nothing to read is recorded with EXPECT and followed by an early return of
  // an empty R; the caller then goes on with that empty record.
  EXPECT_TRUE(reply);
  if (!reply) return R{};
  EXPECT_EQ(reply->status, status) << reply->body;
  auto record = models::Decode<R>(reply->body);
  EXPECT_TRUE(record) << (record ? "" : record.error().Text()) << "\n" << reply->body;
  if (!record) return R{};
  // A broken constraint is recorded but does not stop the function: the record was decoded, so the
  // byte comparison and the caller's own checks still tell something.
  auto valid = record->Validate();
  EXPECT_TRUE(valid) << (valid ? "" : valid.error().Text()) << "\n" << reply->body;
  // If encoding fails, value_or supplies an empty string, which shows up as a mismatch with the
  // body rather than as an access to a missing value.
  EXPECT_EQ(record->MarshalBinary().value_or(""), reply->body);
  return *record;
}

TEST(SandboxModels, RepliesAreTheModelsOwnForms) {
  SandboxFixture fixture;
  auto client = fixture.Client();
  auto auth = Bearer(fixture.AccessToken());
  // This is the whole query for requests without other parameters. Where a limit or start comes
  // first, the version is appended with "&" instead.
  std::string v = "?" + kVersion;

  // A name with characters the writer escapes, a resource group id without hyphens.
  models::PostGatewaysBody create{.BgpAsn = 64999,
                                  .CrossConnectRouter = "xcr01.dal03",
                                  .LocationName = "dal03",
                                  .Metered = true,
                                  .Name = "edge <a&b>",
                                  .ResourceGroup = models::PostGatewaysParamsBodyResourceGroup{
                                      .ID = "0123456789ABCDEF0123456789abcdef"},
                                  .SpeedMbps = 1000,
                                  .Type = "dedicated"};
  auto created = DecodeExactly<models::Gateway>(
      client->Post("/v1/gateways" + v, auth, create.MarshalBinary().value(), "application/json"), 201);
  // DecodeExactly has compared the escaped form byte for byte; this checks that decoding gives
  // back the plain characters.
  EXPECT_EQ(created.Name, "edge <a&b>");
  EXPECT_EQ(created.OperationalStatus, "create_pending");
  // This has to be an ASSERT, because the next line reads through the optional.
  ASSERT_TRUE(created.ResourceGroup);
  // The 32 digits sent come back in lower case and grouped 8-4-4-4-12, so "0123456789ABCDEF" at
  // the front becomes "01234567-89ab-cdef".
  EXPECT_EQ(created.ResourceGroup->ID, "01234567-89ab-cdef-0123-456789abcdef");
  EXPECT_FALSE(created.CreatedAt.IsZero());

  auto page = DecodeExactly<models::GatewayPage>(client->Get("/v1/gateways" + v, auth), 200);
  ASSERT_TRUE(page.Items);
  // The fixture is new and one gateway was created, so the list must hold just that one. Stopping
  // here on another size also keeps the index 0 below within range.
  ASSERT_EQ(page.Items->size(), 1u);
  EXPECT_EQ((*page.Items)[0].ID, created.ID);
  // The list must repeat the creation time given in the POST reply, not a time taken when the list
  // is written.
  EXPECT_EQ((*page.Items)[0].CreatedAt, created.CreatedAt);
  EXPECT_EQ(page.TotalCount, 1);

  std::string vcs = "/v1/gateways/" + created.ID + "/virtual_connections";
  models::PostGatewaysGatewayIDVirtualConnectionsBody vc{.Name = "vc1", .NetworkID = "net-1", .Type = "vpc"};
  DecodeExactly<models::VirtualConnection>(
      client->Post(vcs + v, auth, vc.MarshalBinary().value(), "application/json"), 201);
  // One connection exists and the limit is 1, so the page is full and yet the last one: no Next
  // link may be given merely because the limit was reached.
  auto connections = DecodeExactly<models::VirtualConnectionPage>(
      client->Get(vcs + "?limit=1&" + kVersion, auth), 200);
  EXPECT_EQ(connections.Items->at(0).Status, "attached");
  EXPECT_FALSE(connections.Next);

  auto locations = DecodeExactly<models::LocationPage>(
      client->Get("/v1/offering_types/DEDICATED/locations?limit=2&" + kVersion, auth), 200);
  EXPECT_EQ(locations.Items->size(), 2u);
  ASSERT_TRUE(locations.Next);
  // With a limit of 2 the entries at offsets 0 and 1 were returned, so the link to the next page
  // starts at 2.
  EXPECT_NE(locations.Next->Href.find("start=2"), std::string::npos);
  DecodeExactly<models::CrossConnectRouterPage>(
      client->Get("/v1/locations/fra05/offering_types/DEDICATED" + v, auth), 200);
  DecodeExactly<models::OfferingSpeedPage>(
      client->Get("/v1/offering_types/DEDICATED_HOSTING/speeds" + v, auth), 200);

  // A page past the end is empty, not a failure.
  auto past = DecodeExactly<models::OfferingSpeedPage>(
      client->Get("/v1/offering_types/DEDICATED_HOSTING/speeds?start=9&" + kVersion, auth), 200);
  // Comparing the optional with an empty vector demands that the list is present and empty; a
  // reply that left the member out would not be equal.
  EXPECT_EQ(past.Items, std::vector<models::OfferingSpeed>{});
}

TEST(SandboxModels, BodiesBreakingTheModelsRulesGetTheErrorBody) {
  SandboxFixture fixture;
  auto client = fixture.Client();
  auto auth = Bearer(fixture.AccessToken());
  std::string v = "?" + kVersion;
  // This gateway and the connection below are made first because the rows of the table build their
  // paths from the two ids. Its speed of 1000 and its `global` of true are the values checked
  // again after the refused updates.
  auto gateway = models::Decode<models::Gateway>(
      client
          ->Post("/v1/gateways" + v, auth,
                 R"({"name":"g","type":"connect","bgp_asn":64999,"global":true,"location_name":"dal10",)"
                 R"("cross_connect_router":"dar01.dal10","speed_mbps":1000})",
                 "application/json")
          ->body);
  ASSERT_TRUE(gateway) << gateway.error().Text();
  std::string one = "/v1/gateways/" + gateway->ID;
  auto vc = models::Decode<models::VirtualConnection>(
      client->Post(one + "/virtual_connections" + v, auth, R"({"name":"vc","type":"classic"})", "application/json")
          ->body);
  ASSERT_TRUE(vc) << vc.error().Text();

  // clang-format off
  struct Case {
    std::string method, path, body;
    // An empty target means that the error must carry none, as for the PATCH with an empty body,
    // where no single field is to blame.
    std::string code, target, message_part;
  } cases[] = {
      {"PATCH", one + "/virtual_connections/" + vc->ID, R"({"status":"gone"})", "invalid_status", "status",
       "should be one of [attached rejected]"},
      {"PATCH", one, R"({"global":true,"operational_status":"provisioned"})", "invalid_operational_status",
       "operational_status", "should be one of [loa_accepted loa_rejected]"},
      {"POST", "/v1/gateways",
       R"({"name":"h","type":"dedicated","bgp_asn":1,"resource_group":{"id":"xyz"}})", "invalid_resource_group",
       "resource_group.id", "must be of type uuid"},
      {"POST", "/v1/gateways", R"({"name":"h","type":"dedicated","resource_group":{"id":7}})", "invalid_field_type",
       "resource_group.id", "PostGatewaysBody.resource_group.id"},
      {"POST", "/v1/gateways",
       R"({"name":"h","type":"dedicated","bgp_asn":1,"location_name":"dal03",)"
       R"("cross_connect_router":"xcr01.dal03","speed_mbps":-1000})",
       "invalid_speed", "speed_mbps", "-1000"},
      {"POST", "/v1/gateways",
       R"({"name":"h","type":"wireless","bgp_asn":1,"location_name":"dal03",)"
       R"("cross_connect_router":"xcr01.dal03","speed_mbps":1000})",
       "invalid_gateway_type", "type", "dedicated or connect"},
      {"PATCH", one, R"({"speed_mbps":-5})", "invalid_speed", "speed_mbps", "-5"},
      {"PATCH", one, "", "invalid_request_body", "", "invalid JSON"},
      {"POST", one + "/virtual_connections", R"({"name":"vc2","type":"direct"})", "invalid_connection_type", "type",
       "classic or vpc"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method + " " + c.path + " " + c.body);
    // The method differs from row to row, so the request is filled in by hand and given to send()
    // instead of going through Post or Patch.
    httplib::Request req;
    req.method = c.method;
    req.path = c.path + v;
    req.headers = auth;
    req.body = c.body;
    req.set_header("Content-Type", "application/json");
    auto reply = client->send(req);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->status, 400) << reply->body;
    // The error body is the service's: it decodes, validates and reads as the plugin shows it.
    auto error = DecodeExactly<models::ServiceError>(reply, 400);
    ASSERT_TRUE(error.Errors);
    // Each refusal is expected to report exactly one error, which makes front() below the error
    // the row describes.
    ASSERT_EQ(error.Errors->size(), 1u) << reply->body;
    const auto& item = error.Errors->front();
    EXPECT_EQ(item.Code, c.code);
    EXPECT_NE(item.Message.find(c.message_part), std::string::npos) << item.Message;
    // Presence is compared both ways: a missing target fails a row that names one, and an
    // unexpected target fails a row that names none.
    EXPECT_EQ(item.Target.has_value(), !c.target.empty());
    if (item.Target) {
      // The text form has to name the field by its full path, so a nested member appears as
      // "resource_group.id" and not as "id".
      EXPECT_NE(error.Error().find("Error target name: " + c.target + ", type: field\n"), std::string::npos)
          << error.Error();
    }
  }

  // Nothing was changed by the refused updates; an update without `global` keeps it.
  auto after = models::Decode<models::Gateway>(
      client->Patch(one + v, auth, R"({"name":"renamed"})", "application/json")->body);
  ASSERT_TRUE(after) << after.error().Text();
  // One of the refused updates asked for a speed of -5, so the 1000 from the creation must still
  // stand.
  EXPECT_EQ(after->SpeedMbps, 1000);
  EXPECT_TRUE(after->Global);
  EXPECT_EQ(after->Name, "renamed");
  EXPECT_EQ(after->OperationalStatus, "provisioned");
}

TEST(SandboxModels, StateFileRecordsAreReadWithTheModels) {
  TempDir dir;
  tools::sandbox::SandboxOptions options;
  options.state_dir = dir / "state";
  options.state_file = dir / "state.json";
  options.plain_http = true;
  // Connections are stored apart from the gateways, keyed by gateway id: "g1" appears in both
  // places, which is what the path requested below relies on. The file must be written before
  // Start, which reads it.
  WriteFile(options.state_file, R"({"gateways":[{"id":"g1","name":"old","created_at":"2020-01-02T03:04:05Z",)"
                                R"("sandbox_loa_reject_reason":"","sandbox_completion_notice":""}],)"
                                R"("connections":{"g1":[{"id":"c1","name":"vc","created_at":"2020-01-02T03:04:05"}]}})");
  {
    // The inner block ends this sandbox before the state file is overwritten and a second one is
    // started with the same options.
    auto sandbox = tools::sandbox::Sandbox::Start(options);
    ASSERT_TRUE(sandbox) << sandbox.error().Text();
    // The token is taken straight from the sandbox's own token store, so the test needs no login.
    auto token = (*sandbox)->tokens().Issue(tools::sandbox::TokenKind::kIam, "dev@example.com").access_token;
    httplib::Client client((*sandbox)->url());
    auto reply = client.Get("/v1/gateways/g1/virtual_connections/c1?" + kVersion, Bearer(token));
    ASSERT_TRUE(reply);
    // The saved time has no zone and no fraction. It is read as UTC and written as
    // "03:04:05.000Z", and members the record lacks are left out rather than written as null.
    EXPECT_EQ(reply->body, R"({"created_at":"2020-01-02T03:04:05.000Z","id":"c1","name":"vc"})");
  }
  // A saved record the models cannot read stops the start, naming the member.
  WriteFile(options.state_file, R"({"gateways":[{"id":"g1","created_at":"02/01/2020"}]})");
  auto broken = tools::sandbox::Sandbox::Start(options);
  ASSERT_FALSE(broken);
  // The text must give the model and the member, so that a bad entry can be found in a hand-edited
  // file.
  EXPECT_NE(broken.error().Text().find("Gateway.created_at"), std::string::npos) << broken.error().Text();
}

}  // namespace
}  // namespace qn::testing

// The virtual connection operations: paths with two identifiers, list
// requests without a page size, bodies that leave out what was not given,
// and one round through the API client per operation.
#include <gtest/gtest.h>

#include "client/virtual_connections/operations.h"
#include "client/operation/client.h"
#include "support/fake_plugin_context.h"
#include "support/scripted_transport.h"

namespace qn::client::virtual_connections {
namespace {

using testing::ScriptedTransport;

// Runs the parameters through the request steps without a client: the path placeholders are filled
// first, then query and body are added, then the request is built. If the build fails, an empty
// request is returned, so the caller reports a mismatch and goes on to its next case.
sdk::http::Request Built(const api_client::RequestBuilder& params, const std::string& method, std::string_view path) {
  sdk::rest::Request request(method, params.PopulatePath("https://host.example/v1" + std::string(path)));
  EXPECT_TRUE(params.PopulateRequest(request));
  auto built = request.Build();
  EXPECT_TRUE(built) << built.error().Text();
  return built.value_or(sdk::http::Request{});
}

// The parameter objects are set up as named locals before the table because its rows only refer to
// them.
TEST(VirtualConnectionParams, FillBothIdentifiersQueryAndBody) {
  GetGatewaysGatewayIDVirtualConnectionsParams list;
  // Start stays unset, and the expected URL has no start= at all rather than an empty one.
  list.GatewayID = "gw1";
  list.Version = "2019-12-18";
  GetGatewaysGatewayIDVirtualConnectionsParams next_page;
  next_page.GatewayID = "gw1";
  // In the query a space is written as "+", giving start=vc+2.
  next_page.Start = "vc 2";
  next_page.Version = "v";
  GetGatewaysGatewayIDVirtualConnectionsIDParams get;
  // The slash and the braces are percent-encoded, so the value stays one path segment:
  // g%2F%7Bid%7D.
  get.GatewayID = "g/{id}";  // a placeholder inside a value is not replaced again
  // Left as it is, the "?" would end the path and start the query; it is expected as %3F.
  get.ID = "c?1";
  get.Version = "v";
  // A connection id of ".." must not reach the gateway itself.
  DeleteGatewaysGatewayIDVirtualConnectionsIDParams dots;
  dots.GatewayID = "gw1";
  // Dots are ordinary characters that percent-encoding normally leaves alone, so this value needs
  // its own treatment. As a plain segment, "virtual_connections/.." would resolve to the gateway's
  // own path, and the verb is DELETE. Expected is %2E%2E.
  dots.ID = "..";
  PostGatewaysGatewayIDVirtualConnectionsParams classic;
  classic.Body.Name = "vc-a";
  classic.Body.Type = "classic";
  classic.GatewayID = "gw1";
  classic.Version = "v";
  PostGatewaysGatewayIDVirtualConnectionsParams vpc;
  vpc.Body.Name = "vc-b";
  // Only this row sets a network, so only its body may contain network_id; the classic row shows
  // the key left out.
  vpc.Body.NetworkID = "crn:v1:vpc-1";
  vpc.Body.Type = "vpc";
  vpc.GatewayID = "gw1";
  PatchGatewaysGatewayIDVirtualConnectionsIDParams status_only;
  // A PATCH body holds just the fields that were set. The name must not appear, not even as null
  // or "", and name_only checks the reverse.
  status_only.Body.Status = "attached";
  status_only.GatewayID = "gw1";
  status_only.ID = "vc1";
  status_only.Version = "v";
  PatchGatewaysGatewayIDVirtualConnectionsIDParams name_only;
  name_only.Body.Name = "renamed";
  name_only.GatewayID = "gw1";
  name_only.ID = "vc1";

  // The paths are taken from the two GET operations and reused for POST, PATCH and DELETE, since
  // verbs on the same resource share a template.
  constexpr std::string_view kList = GetGatewaysGatewayIDVirtualConnectionsOperation::kPath;
  constexpr std::string_view kOne = GetGatewaysGatewayIDVirtualConnectionsIDOperation::kPath;
  struct {
    // A reference to the common base lets one loop handle every parameter type. The objects above
    // must outlive the table.
    const api_client::RequestBuilder& params;
    const char* method;
    std::string_view path;
    const char* url;
    // Compared as exact text, so key order counts; "" means that the request carries no body.
    const char* body;
  } cases[] = {
      {list, "GET", kList, "https://host.example/v1/gateways/gw1/virtual_connections?version=2019-12-18", ""},
      {next_page, "GET", kList, "https://host.example/v1/gateways/gw1/virtual_connections?start=vc+2&version=v", ""},
      {get, "GET", kOne, "https://host.example/v1/gateways/g%2F%7Bid%7D/virtual_connections/c%3F1?version=v", ""},
      {dots, "DELETE", kOne, "https://host.example/v1/gateways/gw1/virtual_connections/%2E%2E", ""},
      {classic, "POST", kList, "https://host.example/v1/gateways/gw1/virtual_connections?version=v",
       R"({"name":"vc-a","type":"classic"})"},
      {vpc, "POST", kList, "https://host.example/v1/gateways/gw1/virtual_connections",
       R"({"name":"vc-b","network_id":"crn:v1:vpc-1","type":"vpc"})"},
      {status_only, "PATCH", kOne, "https://host.example/v1/gateways/gw1/virtual_connections/vc1?version=v",
       R"({"status":"attached"})"},
      {name_only, "PATCH", kOne, "https://host.example/v1/gateways/gw1/virtual_connections/vc1",
       R"({"name":"renamed"})"},
  };
  for (const auto& c : cases) {
    sdk::http::Request request = Built(c.params, c.method, c.path);
    EXPECT_EQ(request.url, c.url);
    EXPECT_EQ(request.body, c.body) << c.url;
  }
}

sdk::http::Response Reply(int status, std::string body) { return ScriptedTransport::Reply(status, std::move(body)); }

class LoggedIn : public testing::FakePluginContext {
 public:
  std::string IAMToken() const override { return "Bearer token"; }
};

// One client and one transport serve the whole test, so the calls must keep the order of the
// scripted replies, and the list of sent requests at the end depends on that order too.
TEST(VirtualConnectionClient, EachOperationSendsItsVerbAndPathAndReadsItsReply) {
  // Both literals join into a single JSON document. It answers the last call, a create that is
  // refused with status 400.
  constexpr const char* kTargetError =
      R"({"errors":[{"code":"missing_field","message":"network_id is required for a vpc connection",)"
      R"("target":{"name":"network_id","type":"field"}}],"trace":"t-9"})";
  LoggedIn context;
  // Seven replies in call order: list, get, create, update, delete, then a second delete that
  // finds nothing and a second create that is refused.
  auto transport = std::make_shared<ScriptedTransport>(std::vector<sdk::Result<sdk::http::Response>>{
      Reply(200, R"({"virtual_connections":[{"id":"a","type":"classic"},{"id":"b"}],"limit":2})"),
      Reply(200, R"({"id":"a","created_at":"2020-03-31T12:08:20.000Z"})"), Reply(201, R"({"id":"new"})"),
      Reply(200, R"({"id":"a","status":"rejected"})"), Reply(204, ""), Reply(404, ""), Reply(400, kTargetError)});
  operation::ServiceClient client(context, transport, "host.example/v1");

  // No version is set on any parameters in this test, so the recorded URLs have no query.
  GetGatewaysGatewayIDVirtualConnectionsParams list;
  list.GatewayID = "g";
  auto page = client.Call<GetGatewaysGatewayIDVirtualConnectionsOperation>(&list);
  ASSERT_TRUE(page);
  // Items can be absent, so it is checked before the elements are read.
  ASSERT_TRUE(page->Payload.Items);
  EXPECT_EQ(page->Payload.Items->at(0).Type, "classic");
  EXPECT_EQ(page->Payload.Items->at(1).ID, "b");

  GetGatewaysGatewayIDVirtualConnectionsIDParams get;
  get.GatewayID = "g";
  get.ID = "a";
  auto got = client.Call<GetGatewaysGatewayIDVirtualConnectionsIDOperation>(&get);
  ASSERT_TRUE(got);
  // The time is expected back exactly as sent, including the zero milliseconds.
  EXPECT_EQ(got->Payload.CreatedAt.String(), "2020-03-31T12:08:20.000Z");

  PostGatewaysGatewayIDVirtualConnectionsParams create;
  create.GatewayID = "g";
  // The body is left empty on purpose: the client sends it anyway and leaves the refusal to the
  // service, as the second create shows.
  EXPECT_EQ(client.Call<PostGatewaysGatewayIDVirtualConnectionsOperation>(&create).value().Payload.ID, "new");
  PatchGatewaysGatewayIDVirtualConnectionsIDParams update;
  update.GatewayID = "g";
  update.ID = "a";
  EXPECT_EQ(client.Call<PatchGatewaysGatewayIDVirtualConnectionsIDOperation>(&update).value().Payload.Status, "rejected");
  DeleteGatewaysGatewayIDVirtualConnectionsIDParams remove;
  remove.GatewayID = "g";
  remove.ID = "a";
  // Status 204 has no body to decode and still counts as success.
  EXPECT_TRUE(client.Call<DeleteGatewaysGatewayIDVirtualConnectionsIDOperation>(&remove));

  // The same parameters again; the next reply is 404 with an empty body.
  auto gone = client.Call<DeleteGatewaysGatewayIDVirtualConnectionsIDOperation>(&remove);
  ASSERT_FALSE(gone);
  EXPECT_TRUE(gone.error().Is<DeleteGatewaysGatewayIDVirtualConnectionsIDNotFound>());
  // Error types belong to one operation. A 404 from the delete does not match the 404 type of the
  // get, so callers must test for the type of the operation they called.
  EXPECT_FALSE(gone.error().Is<GetGatewaysGatewayIDVirtualConnectionsIDNotFound>());
  EXPECT_EQ(gone.error().Text(), "Trace ID: \n");

  auto refused = client.Call<PostGatewaysGatewayIDVirtualConnectionsOperation>(&create);
  ASSERT_FALSE(refused);
  EXPECT_TRUE(refused.error().Is<PostGatewaysGatewayIDVirtualConnectionsBadRequest>());
  // Code and message come first, then the target's name and type on one line, then the trace.
  EXPECT_EQ(refused.error().Text(),
            "Error code: missing_field\nError message: network_id is required for a vpc connection\n"
            "Error target name: network_id, type: field\nTrace ID: t-9\n");

  std::vector<std::string> sent;
  // Calls that ended in an error are recorded as well, so DELETE and the create's POST each appear
  // twice.
  for (const auto& request : transport->requests) sent.push_back(request.method + " " + request.url);
  EXPECT_EQ(sent, (std::vector<std::string>{
                      "GET https://host.example/v1/gateways/g/virtual_connections",
                      "GET https://host.example/v1/gateways/g/virtual_connections/a",
                      "POST https://host.example/v1/gateways/g/virtual_connections",
                      "PATCH https://host.example/v1/gateways/g/virtual_connections/a",
                      "DELETE https://host.example/v1/gateways/g/virtual_connections/a",
                      "DELETE https://host.example/v1/gateways/g/virtual_connections/a",
                      "POST https://host.example/v1/gateways/g/virtual_connections",
                  }));

  // A null parameter pointer fails before a request is made. The count below stays at seven, and
  // no eighth reply is needed.
  auto nil = client.Call<PatchGatewaysGatewayIDVirtualConnectionsIDOperation>(nullptr);
  ASSERT_FALSE(nil);
  EXPECT_EQ(nil.error().Text(), "parameter cannot be nil");
  EXPECT_EQ(transport->requests.size(), 7u);
}

}  // namespace
}  // namespace qn::client::virtual_connections

// The gateway operations, and through them the endpoint operation family:
// what each parameter record puts into the request, how each reader judges
// a reply, and one round through the API client per operation.
#include <gtest/gtest.h>

#include "client/api_client/errors.h"
#include "client/gateways/operations.h"
#include "client/operation/client.h"
#include "client/operation/send.h"
#include "support/fake_plugin_context.h"
#include "support/scripted_transport.h"

namespace qn::client::gateways {
namespace {

using testing::ScriptedTransport;

// The HTTP request a parameter record makes of a path template.
sdk::http::Request Built(const api_client::RequestBuilder& params, const std::string& method, const std::string& path) {
  // PopulatePath gets the whole URL, not just the path, so the host part passes through it
  // unchanged and the {id} placeholder is replaced: with ID "gw1", .../v1/gateways/{id} becomes
  // .../v1/gateways/gw1.
  sdk::rest::Request request(method, params.PopulatePath("https://host.example/v1" + path));
  EXPECT_TRUE(params.PopulateRequest(request));
  auto built = request.Build();
  EXPECT_TRUE(built) << built.error().Text();
  // A failed build yields an empty request, so the caller's comparisons fail as ordinary
  // expectations instead of reading a missing value.
  return built.value_or(sdk::http::Request{});
}

TEST(GatewayParams, FillPathQueryAndBody) {
  GetGatewaysParams list;
  list.Limit = 10;
  list.Version = "2019-12-18";
  // Limit 0 and Start "" are both set yet treated differently: the zero goes out as limit=0, the
  // empty text is left out. The bare record further down sets neither and has no query string at
  // all.
  GetGatewaysParams empty_start;
  empty_start.Limit = 0;
  empty_start.Start = "";
  empty_start.Version = "2019-12-18";
  GetGatewaysParams next_page;
  next_page.Limit = 0;
  // In the query a space becomes + and & becomes %26; a raw & would end start after "a b" and
  // begin a parameter named c.
  next_page.Start = "a b&c";
  next_page.Version = "v";
  GetGatewaysParams bare;
  GetGatewaysIDParams odd_id;
  // Path escaping differs from query escaping: the space becomes %20 and / ? % ; , are escaped,
  // while $ & + : = @ ~ stay as they are.
  odd_id.ID = "a/b?c d%;,$&+:=@~";
  odd_id.Version = "v";
  GetGatewaysIDParams dots;
  // Left plain, this would be a parent segment, and normalising /v1/gateways/.. would aim the
  // DELETE at /v1/.
  dots.ID = "..";
  PostGatewaysParams create;
  create.Body.Name = "gw<1>";
  create.Body.Type = "DEDICATED";
  create.Body.SpeedMbps = 1000;
  // A group that is present but empty is written as {}; an unset one is left out of the body.
  create.Body.ResourceGroup = models::PostGatewaysParamsBodyResourceGroup{};
  create.Version = "v";
  PatchGatewaysIDParams update;
  // Just the name is set, so the body is {"name":"new"}; writing unset members as well would make
  // an update touch fields the caller did not mention.
  update.Body.Name = "new";
  update.ID = "gw1";
  update.Version = "v";

  // clang-format off
  struct {
    // The reference to the common base lets one table hold records of different types. It owns
    // nothing, so the records are named locals that outlive the table.
    const api_client::RequestBuilder& params;
    const char* method;
    const char* path;
    const char* url;
    const char* body;
  } cases[] = {
      {list, "GET", "/gateways", "https://host.example/v1/gateways?limit=10&version=2019-12-18", ""},
      {empty_start, "GET", "/gateways", "https://host.example/v1/gateways?limit=0&version=2019-12-18", ""},
      {next_page, "GET", "/gateways", "https://host.example/v1/gateways?limit=0&start=a+b%26c&version=v", ""},
      {bare, "GET", "/gateways", "https://host.example/v1/gateways", ""},
      {odd_id, "GET", "/gateways/{id}",
       "https://host.example/v1/gateways/a%2Fb%3Fc%20d%25%3B%2C$&+:=@~?version=v", ""},
      {dots, "DELETE", "/gateways/{id}", "https://host.example/v1/gateways/%2E%2E", ""},
      {create, "POST", "/gateways", "https://host.example/v1/gateways?version=v",
       R"({"global":false,"metered":false,"name":"gw\u003c1\u003e","resource_group":{},"speed_mbps":1000,"type":"DEDICATED"})"},
      {update, "PATCH", "/gateways/{id}", "https://host.example/v1/gateways/gw1?version=v",
       R"({"name":"new"})"},
  };
  // clang-format on
  for (const auto& c : cases) {
    sdk::http::Request request = Built(c.params, c.method, c.path);
    EXPECT_EQ(request.url, c.url);
    EXPECT_EQ(request.body, c.body) << c.url;
  }
}

sdk::http::Response Reply(int status, std::string body) { return ScriptedTransport::Reply(status, std::move(body)); }

// Reads a reply as the client hands it over: the reader may take its body.
sdk::Status ReadReply(api_client::ResponseReader& reader, int status, std::string body) {
  sdk::http::Response reply = Reply(status, std::move(body));
  return reader.Read(reply);
}

// The same body is sent with several statuses below, so a difference in a failure's type comes
// from the reader and the status, not from the code in the text.
constexpr const char* kErrorBody =
    R"({"errors":[{"code":"not_found","message":"Gateway not found"}],"trace":"abc"})";
constexpr const char* kErrorText = "Error code: not_found\nError message: Gateway not found\nTrace ID: abc\n";
constexpr const char* kHtml = "<html>Bad gateway</html>";

TEST(GatewayReaders, SuccessDecodesThePayload) {
  GetGatewaysIDReader get;
  // 4294967296 is 2^32, one more than an unsigned 32-bit integer holds, so a narrowed field would
  // read 0 here.
  ASSERT_TRUE(ReadReply(get, 200, R"({"id":"gw1","bgp_asn":4294967296,"unknown":1})"));
  EXPECT_EQ(get.Result().Payload.ID, "gw1");
  EXPECT_EQ(get.Result().Payload.BgpAsn, 4294967296);

  PostGatewaysReader create;
  // Decoding empty text is an error, so a success without a body has to leave the payload at its
  // default.
  ASSERT_TRUE(ReadReply(create, 201, ""));
  EXPECT_EQ(create.Result().Payload, models::Gateway{});

  DeleteGatewaysIDReader remove;
  // This body is not JSON, so the read can succeed only if a 204 body is not decoded.
  EXPECT_TRUE(ReadReply(remove, 204, "whatever"));

  GetGatewaysReader list;
  ASSERT_TRUE(ReadReply(list, 200, R"({"gateways":[{"id":"a"},{"id":"b"}],"next":{"href":"https://h/?start=2"}})"));
  ASSERT_TRUE(list.Result().Payload.Items);
  EXPECT_EQ(list.Result().Payload.Items->size(), 2u);
}

TEST(GatewayReaders, FailuresCarryWhatTheUserShouldRead) {
  // The response is taken by value, so a reader that takes its body leaves the caller's copy
  // whole. The placeholder error lets the test carry on after an unexpected success.
  auto read = [](api_client::ResponseReader&& reader, sdk::http::Response response) {
    auto status = reader.Read(response);
    EXPECT_FALSE(status);
    return status ? sdk::Error("no error") : status.error();
  };

  sdk::Error not_found = read(GetGatewaysIDReader{}, Reply(404, kErrorBody));
  EXPECT_TRUE(not_found.Is<GetGatewaysIDNotFound>());
  EXPECT_FALSE(not_found.Is<PatchGatewaysIDNotFound>());
  EXPECT_EQ(not_found.As<operation::ServiceFailure>()->StatusCode(), 404);
  EXPECT_EQ(not_found.Text(), kErrorText);

  sdk::Error bad_request = read(PostGatewaysReader{}, Reply(400, kErrorBody));
  EXPECT_TRUE(bad_request.Is<PostGatewaysBadRequest>());
  EXPECT_TRUE(read(GetGatewaysReader{}, Reply(500, "")).Is<GetGatewaysInternalServerError>());

  struct {
    sdk::Error error;
    std::string text;
  } cases[] = {
      // A listed status with an empty body, or with a body that is no error body.
      {read(GetGatewaysIDReader{}, Reply(404, "")), "Trace ID: \n"},
      {read(DeleteGatewaysIDReader{}, Reply(404, kHtml)), ""},  // the decoder's text, checked below
      // A status the operation does not list: the error body when there is one, else ServerError.
      {read(DeleteGatewaysIDReader{}, Reply(500, kErrorBody)), kErrorText},
      {read(GetGatewaysReader{}, Reply(502, kHtml)),
       "Error response from server. Status code: 502; description: <html>Bad gateway</html>."},
      {read(GetGatewaysReader{}, Reply(401, "[1]")), "Error response from server. Status code: 401; description: [1]."},
      {read(GetGatewaysReader{}, Reply(503, "")), "Error response from server. Status code: 503; description: ."},
      // Another success status is no success.
      {read(DeleteGatewaysIDReader{}, Reply(200, "")), "Error response from server. Status code: 200; description: ."},
  };
  // These checks address rows by index, so a row inserted above them shifts what they test. Row 1
  // has no fixed text in the table and is judged by its type alone.
  EXPECT_TRUE(cases[1].error.Is<models::DecodeError>()) << cases[1].error.Text();
  EXPECT_FALSE(cases[1].error.Is<api_client::ServerError>());
  for (const auto& c : cases) {
    if (!c.text.empty()) {
      EXPECT_EQ(c.error.Text(), c.text);
    }
  }
  EXPECT_TRUE(cases[3].error.Is<api_client::ServerError>());
  EXPECT_TRUE(cases[2].error.Is<models::ServiceError>());

  // A success with a body that does not decode, and a body cut short.
  EXPECT_TRUE(read(GetGatewaysIDReader{}, Reply(200, R"({"created_at":"02/01/2020"})")).Is<models::DecodeError>());
  sdk::http::Response cut = Reply(200, R"({"id":)");
  // The body is invalid JSON as well, so this shows that the error from reading the body wins over
  // a decode error.
  cut.body_error = sdk::Error("unexpected EOF");
  EXPECT_EQ(read(GetGatewaysIDReader{}, cut).Text(), "unexpected EOF");
}

// A logged-in context for the API client.
class LoggedIn : public testing::FakePluginContext {
 public:
  std::string IAMToken() const override { return "Bearer token"; }
};

TEST(GatewayClient, EachOperationSendsItsVerbAndPathAndReadsItsReply) {
  LoggedIn context;
  // Replies are handed out in this order, so the calls below must follow it: list, get, create,
  // update, delete, and a second delete that gets the 404. The test keeps the shared pointer to
  // look at the recorded requests afterwards.
  auto transport = std::make_shared<ScriptedTransport>(std::vector<sdk::Result<sdk::http::Response>>{
      Reply(200, R"({"gateways":[]})"), Reply(200, R"({"id":"g"})"), Reply(201, R"({"id":"new"})"),
      Reply(200, R"({"id":"upd"})"), Reply(204, ""), Reply(404, kErrorBody)});
  operation::ServiceClient client(context, transport, "host.example/v1");

  GetGatewaysParams list;
  list.Limit = 0;
  list.Version = "v";
  ASSERT_TRUE(client.Call<GetGatewaysOperation>(&list));
  GetGatewaysIDParams get;
  get.ID = "g";
  EXPECT_EQ(client.Call<GetGatewaysIDOperation>(&get).value().Payload.ID, "g");
  PostGatewaysParams create;
  EXPECT_EQ(client.Call<PostGatewaysOperation>(&create).value().Payload.ID, "new");
  PatchGatewaysIDParams update;
  update.ID = "g";
  EXPECT_EQ(client.Call<PatchGatewaysIDOperation>(&update).value().Payload.ID, "upd");
  DeleteGatewaysIDParams remove;
  remove.ID = "g";
  EXPECT_TRUE(client.Call<DeleteGatewaysIDOperation>(&remove));
  auto failed = client.Call<DeleteGatewaysIDOperation>(&remove);
  ASSERT_FALSE(failed);
  EXPECT_TRUE(failed.error().Is<DeleteGatewaysIDNotFound>());

  std::vector<std::string> sent;
  for (const auto& request : transport->requests) sent.push_back(request.method + " " + request.url);
  EXPECT_EQ(sent, (std::vector<std::string>{
                      "GET https://host.example/v1/gateways?limit=0&version=v",
                      "GET https://host.example/v1/gateways/g",
                      "POST https://host.example/v1/gateways",
                      "PATCH https://host.example/v1/gateways/g",
                      "DELETE https://host.example/v1/gateways/g",
                      "DELETE https://host.example/v1/gateways/g",
                  }));

  // The script has no seventh reply left, so this call must fail before it reaches the transport.
  auto nil = client.Call<GetGatewaysIDOperation>(nullptr);
  ASSERT_FALSE(nil);
  EXPECT_EQ(nil.error().Text(), "parameter cannot be nil");
  EXPECT_EQ(transport->requests.size(), 6u) << "nothing is sent without parameters";
}

}  // namespace
}  // namespace qn::client::gateways

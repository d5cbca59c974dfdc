/*
 * Drives Client over a scripted transport that hands back prepared replies and records the
 * requests, so no network is needed. Do fills in missing headers, sends the request and sorts the
 * reply by status: a 2xx body goes to the success target, another body to the error target if it
 * can be decoded there, or else into an ErrorResponse. Response and error are separate parts of
 * the outcome and can both be set, as for a 404.
 */
#include "sdk/rest/client.h"

#include <sstream>

#include <gtest/gtest.h>

#include "sdk/http/transport_error.h"
#include "support/https_server.h"
#include "support/json_target.h"
#include "support/scripted_transport.h"

namespace qn::sdk::rest {
namespace {

using qn::testing::ScriptedTransport;

struct Thing {
  std::string name;
};
// at throws when "name" is absent, which turns a well-formed body without it into a decoding
// error.
void from_json(const nlohmann::json& value, Thing& thing) { value.at("name").get_to(thing.name); }

// The transport is shared, so a test keeps its own pointer and can inspect the recorded requests
// afterwards.
Client ClientOver(std::shared_ptr<ScriptedTransport> transport, HeaderMap defaults = {}) {
  return Client(std::move(transport), std::move(defaults));
}

TEST(ClientDoTest, AddsDefaultHeadersOnlyWhereMissing) {
  auto transport = std::make_shared<ScriptedTransport>(std::vector<Result<http::Response>>{ScriptedTransport::Reply(204, "")});
  // The default with two values becomes two header lines, while the User-Agent default gives way
  // to the request's own.
  Client client = ClientOver(transport, {{"X-Default", {"a", "b"}}, {"User-Agent", {"default"}}});
  Request form("POST", "https://h/token");
  form.Set("User-Agent", "mine").Field("k", "v");
  auto reply = client.Do(form);
  EXPECT_FALSE(reply.error);
  EXPECT_EQ(reply.response->status, 204);
  EXPECT_EQ(transport->requests[0].headers, (http::Headers{{"Content-Type", "application/x-www-form-urlencoded"},
                                                            {"User-Agent", "mine"},
                                                            {"X-Default", "a"},
                                                            {"X-Default", "b"},
                                                            {"Accept", "application/json"}}));
  Request get("GET", "https://h/");
  // The outcome is ignored; only the recorded header counts. Without form fields the content type
  // falls back to JSON.
  client.Do(get);
  EXPECT_EQ(http::GetHeader(transport->requests[1].headers, "Content-Type"), "application/json");
}

TEST(ClientDoTest, OutcomeTable) {
  http::Response broken = ScriptedTransport::Reply(500, "par");
  // Models a reply whose status arrived but whose body broke off after "par".
  broken.body_error = Error("unexpected EOF");
  // clang-format off
  struct Case {
    const char* name;
    Result<http::Response> outcome;
    // The two flags decide whether a target is passed; a default-constructed Target means there is
    // none.
    bool with_success;
    bool with_error;
    bool expect_response;
    std::string error;  // empty: none
  } cases[] = {
      {"no reply", Fail(http::TransportError(http::FailureKind::kConnectionRefused, "GET", "https://h/", "refused")),
       true, true, false, "Get \"https://h/\": refused"},
      {"404 empty body with error target", ScriptedTransport::Reply(404, ""), true, true, true,
       "Error response from server. Status code: 404; message: "},
      {"500 HTML", ScriptedTransport::Reply(500, "<html>down</html>"), true, true, true,
       "Error response from server. Status code: 500; message: <html>down</html>"},
      {"400 JSON into the error target", ScriptedTransport::Reply(400, R"({"name":"bad"} trailing)"), true, true, true, ""},
      {"400 JSON without error target", ScriptedTransport::Reply(400, R"({"name":"bad"})"), true, false, true,
       R"(Error response from server. Status code: 400; message: {"name":"bad"})"},
      {"non-2xx body unreadable", broken, true, true, true, "Error reading response: unexpected EOF"},
      {"200 empty body", ScriptedTransport::Reply(200, ""), true, false, true, "empty response body"},
      {"200 blank body", ScriptedTransport::Reply(200, " \n"), true, false, true, "empty response body"},
      {"204 without success target", ScriptedTransport::Reply(204, ""), false, false, true, ""},
      {"200 first JSON value decoded", ScriptedTransport::Reply(200, R"({"name":"ok"}{"x":1})"), true, false, true, ""},
  };
  // clang-format on
  for (auto& c : cases) {
    auto transport = std::make_shared<ScriptedTransport>(std::vector<Result<http::Response>>{c.outcome});
    Thing success, failure;
    Request request("GET", "https://h/");
    auto reply = ClientOver(transport).Do(request, c.with_success ? qn::testing::JsonTarget(success) : Target(),
                                          c.with_error ? qn::testing::JsonTarget(failure) : Target());
    EXPECT_EQ(reply.response.has_value(), c.expect_response) << c.name;
    // A 400 whose body decodes into the error target leaves the error empty, so callers that pass
    // one must also look at the status. Only the first JSON value is decoded, and text after it is
    // ignored. A blank 200 body is an error when a success target is given, but an empty 204
    // without a target is not.
    EXPECT_EQ(reply.error ? reply.error->Text() : "", c.error) << c.name;
    if (c.error.starts_with("Error response")) {
      EXPECT_TRUE(reply.error->Is<ErrorResponse>()) << c.name;
    }
  }
}

TEST(ClientDoTest, BadSuccessBodiesGiveTheDecodingErrorAndSinksGetTheBytes) {
  // Not JSON, cut off, and valid JSON lacking the required field.
  for (std::string body : {"<html>", "{\"name\":", "{\"other\":1}"}) {
    auto transport = std::make_shared<ScriptedTransport>(std::vector<Result<http::Response>>{ScriptedTransport::Reply(200, body)});
    Thing thing;
    Request request("GET", "https://h/");
    auto reply = ClientOver(transport).Do(request, qn::testing::JsonTarget(thing));
    EXPECT_TRUE(reply.response) << body;
    ASSERT_TRUE(reply.error) << body;
    EXPECT_FALSE(reply.error->Is<ErrEmptyResponseBody>()) << body;
  }
  // The explicit length of 6 keeps the zero byte and the byte after it; without it the string
  // would end after %PDF.
  auto transport = std::make_shared<ScriptedTransport>(
      std::vector<Result<http::Response>>{ScriptedTransport::Reply(200, std::string("%PDF\0\xff", 6))});
  std::ostringstream sink;
  Request request("GET", "https://h/");
  // A stream target receives the body undecoded, so binary data passes through unchanged.
  auto reply = ClientOver(transport).Do(request, Target(sink));
  EXPECT_FALSE(reply.error);
  EXPECT_EQ(sink.str(), std::string("%PDF\0\xff", 6));
}

}  // namespace
}  // namespace qn::sdk::rest

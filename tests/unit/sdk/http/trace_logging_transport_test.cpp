/*
 * Checks that TraceLoggingTransport writes each exchange to the trace logger while handing request
 * and response on unchanged. Most tests put a scripted transport beneath it and collect the trace
 * in memory; the last one runs a REST client over real TLS and traces to a file. Masking applies
 * to the trace text alone, so the tests look at both sides: the caller gets the real body, the
 * trace does not. The logger is global state, set before each test and cleared after it.
 */
#include "sdk/http/trace_logging_transport.h"

#include <regex>

#include <gtest/gtest.h>

#include "sdk/http/curl_transport.h"
#include "sdk/rest/client.h"
#include "sdk/terminal/color.h"
#include "sdk/trace/printer.h"
#include "support/certificates.h"
#include "support/https_server.h"
#include "support/json_target.h"
#include "support/process.h"
#include "support/scripted_transport.h"

namespace qn::sdk::http {
namespace {

using qn::testing::ScriptedTransport;

class RecordingPrinter : public trace::Printer {
 public:
  void Print(std::string_view text) override { out += text; }
  void Println(std::string_view text) override { (out += text) += "\n"; }
  std::string out;
};

class TraceLoggingTransportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Colour codes would put escape sequences into the text that the tests compare.
    terminal::SetColorsDisabled(true);
    trace::SetLogger(printer_);
  }
  // Without this the global logger would keep pointing at this test's printer after the test has
  // ended.
  void TearDown() override { trace::SetLogger(nullptr); }
  std::shared_ptr<RecordingPrinter> printer_ = std::make_shared<RecordingPrinter>();
};

// Accepts UTC as well as a numeric offset, so the test passes in any time zone.
constexpr const char* kTime = R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d(Z|[+-]\d\d:\d\d))";

TEST_F(TraceLoggingTransportTest, DumpsBothSidesAndPassesTheExchangeUnchanged) {
  // The lower-case header name and the order are deliberate: the trace must show canonical names,
  // sorted, whatever the server sent.
  auto inner = std::make_shared<ScriptedTransport>(std::vector<Result<Response>>{
      ScriptedTransport::Reply(201, "{\"id\":\"gw-1\",\"token\":\"T\"}", {{"content-type", "application/json"}, {"Content-Length", "26"}})});
  TraceLoggingTransport transport(inner);
  Request request{"POST", "https://api.example:8443/v1/gateways?version=2019-12-18",
                  {{"Content-Type", "application/json"}, {"Authorization", "Bearer secret"}}, "{\"name\":\"gw\"}"};
  auto response = transport.RoundTrip(request);
  ASSERT_TRUE(response);
  EXPECT_EQ(response->body, "{\"id\":\"gw-1\",\"token\":\"T\"}");
  ASSERT_EQ(inner->requests.size(), 1u);
  EXPECT_EQ(inner->requests[0].body, request.body);
  EXPECT_EQ(inner->requests[0].headers, request.headers);

  // In the raw string \r reaches the regex engine as an escape, while line feeds are literal. The
  // Authorization line has no \r because the mask replaces everything up to the line feed. Host
  // comes first, then the other headers by name.
  std::string expected = std::string("\nREQUEST: \\[") + kTime + R"(\]
POST /v1/gateways\?version=2019-12-18 HTTP/1\.1\r
Host: api\.example:8443\r
Authorization: \[PRIVATE DATA HIDDEN\]
Content-Type: application/json\r
\r
\{"name":"gw"\}

RESPONSE: \[)" + kTime + R"(\] Elapsed: \d+ms
HTTP/1\.1 201\r
Content-Length: 26\r
Content-Type: application/json\r
\r
\{"id":"gw-1","token":"\[PRIVATE DATA HIDDEN\]"\}
)";
  // regex_match has to cover the whole output, so any extra line in the trace fails the test.
  EXPECT_TRUE(std::regex_match(printer_->out, std::regex(expected))) << printer_->out;
}

TEST_F(TraceLoggingTransportTest, MultipartBodiesAreHiddenAndFailuresTraceTheRequestOnly) {
  auto inner = std::make_shared<ScriptedTransport>(std::vector<Result<Response>>{
      Fail(TransportError(FailureKind::kConnectionRefused, "PUT", "https://h/doc", "connection refused"))});
  TraceLoggingTransport transport(inner);
  Request request{"PUT", "https://h/doc", {{"Content-Type", "multipart/form-data; boundary=b"}}, "--b\r\nPDF BYTES"};
  auto response = transport.RoundTrip(request);
  ASSERT_FALSE(response);
  EXPECT_EQ(response.error().Text(), "Put \"https://h/doc\": connection refused");
  // The mask must not touch what is sent: the inner transport still gets the full multipart body.
  EXPECT_EQ(inner->requests[0].body, request.body);
  EXPECT_EQ(printer_->out.find("PDF BYTES"), std::string::npos);
  EXPECT_NE(printer_->out.find("Content-Type: multipart/form-data; boundary=b\r\n\r\n\n[MULTIPART/FORM-DATA CONTENT HIDDEN]\n"),
            std::string::npos)
      << printer_->out;
  // A failed request has no response to dump; the caller learns of the failure from the returned
  // error.
  EXPECT_EQ(printer_->out.find("RESPONSE:"), std::string::npos);
}

TEST_F(TraceLoggingTransportTest, ABrokenResponseBodyIsReportedInTheTrace) {
  Response broken = ScriptedTransport::Reply(200, "{\"par");
  broken.body_error = Error(TransportError(FailureKind::kConnectionClosed, "GET", "https://h/", "transfer closed"));
  TraceLoggingTransport transport(std::make_shared<ScriptedTransport>(std::vector<Result<Response>>{broken}));
  auto response = transport.RoundTrip({"GET", "https://h/", {}, ""});
  // A body error does not turn the response into a failure; the trace reports it and passes it on.
  ASSERT_TRUE(response);
  EXPECT_TRUE(response->body_error.has_value());
  EXPECT_NE(printer_->out.find("An error occurred while dumping response:\nGet \"https://h/\": transfer closed\n"),
            std::string::npos);
}

// A whole exchange over TLS, traced to a file: no masked secret may reach it.
TEST_F(TraceLoggingTransportTest, SecretsNeverReachTheTraceFile) {
  qn::testing::TempDir dir;
  qn::testing::TestPKI pki(dir.path());
  auto server = qn::testing::TestServer::Https(pki.Trusted());
  // Puts secrets in a response header, at the top level of the JSON body and in a nested object,
  // so masking has to reach all three places.
  server->Serve([](const qn::testing::ServedRequest&, qn::testing::ServedReply& reply) {
    reply.headers.emplace_back("X-Auth-Refresh-Token", "SECRET-R1");
    reply.Set(R"({"access_token":"SECRET-R2","refresh_token":"SECRET-R3","token_type":"Bearer",)"
                         R"("expires_in":3600,"user":{"password":"SECRET-R4","apiKey":"SECRET-R5"}})",
                         "application/json");
  });
  server->Start();
  // Replaces the recording printer for this test; TearDown clears this logger too.
  trace::SetLogger(trace::NewFileLogger(dir / "trace.log"));

  CurlOptions options;
  options.ca_file = pki.ca_file();
  // The tracing layer sits between client and transport, so it sees the request as it will be
  // sent, with query and form fields already encoded.
  rest::Client client(std::make_shared<TraceLoggingTransport>(std::make_shared<CurlTransport>(options)), {});
  rest::Request form("POST", server->url() + "/identity/token");
  form.Set("Authorization", "Basic SECRET-Q1")
      .Set("X-Auth-User-Token", "SECRET-Q2")
      .Query("apikey", "SECRET-Q3")
      .Query("mode", "x")
      .Field("grant_type", "refresh_token")
      .Field("refresh_token", "SECRET-Q4")
      .Field("password", "SECRET-Q5")
      .Field("passcode", "SECRET-Q6");
  nlohmann::json decoded;
  auto reply = client.Do(form, qn::testing::JsonTarget(decoded));
  ASSERT_FALSE(reply.error) << reply.error->Text();
  EXPECT_EQ(decoded["access_token"], "SECRET-R2");  // the caller still gets the real body

  // Here a secret stands in the URL text itself instead of being added through Query, and the JSON
  // keys vary in case and length.
  rest::Request json("POST", server->url() + "/v1/things?passcode=SECRET-Q7&version=1");
  json.Body(nlohmann::ordered_json{{"name", "n"}, {"api_key_token", "SECRET-Q8"}, {"Password", "SECRET-Q9"}});
  reply = client.Do(json, qn::testing::JsonTarget(decoded));
  ASSERT_FALSE(reply.error) << reply.error->Text();

  std::string trace = qn::testing::ReadFile(dir / "trace.log");
  // These two checks show that the exchange was traced. Without them an empty file would pass the
  // search for secrets.
  EXPECT_NE(trace.find("RESPONSE:"), std::string::npos);
  EXPECT_NE(trace.find("\"expires_in\":3600"), std::string::npos);
  // Every secret value begins with the same prefix, so one search covers them all.
  EXPECT_EQ(trace.find("SECRET-"), std::string::npos) << trace;
}

}  // namespace
}  // namespace qn::sdk::http

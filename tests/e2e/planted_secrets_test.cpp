// Secrets planted where hostile or careless peers put them: echoed back in
// an error reply of the service or of the identity service. None of them
// may reach the terminal or the trace file in the clear.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "support/https_server.h"
#include "support/process.h"
#include "support/service_command_fixture.h"

namespace qn::testing {
namespace {

using nlohmann::json;

class PlantedSecrets : public ServiceCommandFixture {
 protected:
  // `zefracloud qn ARGS...` tracing to a file; the trace comes back in `trace`.
  ProcessResult QnTraced(const std::vector<std::string>& args, std::string& trace,
                         const std::map<std::string, std::string>& extra_env = {}) {
    std::string path = fixture_.path("trace.log");
    ProcessOptions options;
    options.env = fixture_.Env();
    for (const auto& [name, value] : extra_env) options.env[name] = value;
    options.env["ZEFRACLOUD_TRACE"] = path;
    options.cwd = fixture_.path("");
    std::vector<std::string> full{"qn"};
    full.insert(full.end(), args.begin(), args.end());
    auto run = RunProcess(BinPath("zefracloud"), full, options);
    trace = ReadFile(path);
    return run;
  }

  json Session() const { return json::parse(ReadFile(fixture_.config_dir() + "/config.json")); }

  // Every place a secret could show, searched for each secret's value.
  static void ExpectNowhere(const std::vector<std::string>& secrets, const ProcessResult& run,
                            const std::string& trace) {
    for (const auto& secret : secrets) {
      ASSERT_GE(secret.size(), 8u);
      EXPECT_EQ(run.out.find(secret), std::string::npos) << secret << " on the output:\n" << run.out;
      EXPECT_EQ(run.err.find(secret), std::string::npos) << secret << " on the error output:\n" << run.err;
      EXPECT_EQ(trace.find(secret), std::string::npos) << secret << " in the trace:\n" << trace;
    }
  }
};

TEST_F(PlantedSecrets, AServiceErrorEchoingTheBearerTokenIsMasked) {
  std::string token = Session()["IAMToken"];  // "Bearer <jwt>"
  std::string jwt = token.substr(token.find(' ') + 1);
  AddFault({{"path", "/v1/gateways"}, {"method", "GET"}, {"status", 400},
            {"body", json{{"errors", {{{"code", "bad_request"}, {"message", "rejected Authorization: " + token}}}},
                          {"trace", "t-1"}}.dump()}});
  std::string trace;
  auto run = QnTraced({"gateways"}, trace);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("Error message: rejected Authorization: Bearer [PRIVATE DATA HIDDEN]\n"), std::string::npos)
      << run.out;
  EXPECT_NE(trace.find("Failing with error:"), std::string::npos) << trace;
  ExpectNowhere({jwt}, run, trace);
}

// The service echoes the token percent-encoded in its message (shown on the
// terminal as it came) and JSON-escaped in the body (kept so in the trace).
TEST_F(PlantedSecrets, AServiceErrorEchoingTheTokenEncodedIsMasked) {
  std::string token = Session()["IAMToken"];
  std::string jwt = token.substr(token.find(' ') + 1);
  std::string percent, escaped;
  for (char c : jwt) {
    percent += c == '.' ? std::string("%2E") : c == 'e' ? std::string("%65") : std::string(1, c);
    escaped += c == '.' ? std::string("\\u002e") : std::string(1, c);
  }
  std::string body = R"({"errors":[{"code":"bad_request","message":"rejected ?token_hint=)" + percent +
                     R"( and \"raw\":\")" + escaped + R"(\""}],"trace":"t-1"})";
  AddFault({{"path", "/v1/gateways"}, {"method", "GET"}, {"status", 400}, {"body", body}});
  std::string trace;
  auto run = QnTraced({"gateways"}, trace);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("rejected ?token_hint=[PRIVATE DATA HIDDEN] and"), std::string::npos) << run.out;
  ASSERT_NE(trace.find("RESPONSE:"), std::string::npos) << trace;
  ExpectNowhere({jwt, percent, escaped, percent.substr(0, 20), escaped.substr(escaped.size() - 20)}, run, trace);
}

// A proxy URL the HTTP library cannot parse is quoted in its failure, on the
// terminal and in the trace: its password, with the characters that break a
// URL, as written or percent-encoded, shows nowhere.
TEST_F(PlantedSecrets, TheProxyPasswordShowsNowhere) {
  struct Case {
    std::string password;
    std::vector<std::string> hidden;
  } cases[] = {
      {"S3cret#Pw", {"S3cret#Pw"}},
      {"S3c/ret-pw", {"S3c/ret-pw"}},
      {"S3?cret-pw", {"S3?cret-pw"}},
      {"S3 cret pw", {"S3 cret pw"}},
      {"pa@ss@word1", {"pa@ss@word1", "ss@word1"}},
      {"S3cret%23Pw%20x", {"S3cret%23Pw%20x", "S3cret#Pw x"}},
  };
  for (const auto& c : cases) {
    std::string trace;
    auto run = QnTraced({"gateways"}, trace, {{"https_proxy", "http://alice:" + c.password + "@127.0.0.1:1"}});
    EXPECT_EQ(run.status, 1) << c.password;
    EXPECT_NE(trace.find("Failing with error:"), std::string::npos) << trace;
    ExpectNowhere(c.hidden, run, trace);
  }
}

TEST_F(PlantedSecrets, AnIdentityErrorEchoingTheRenewalRequestIsMasked) {
  std::string refresh_token = Session()["IAMRefreshToken"];
  const std::string basic = "cXI6cXItY2xpZW50LXNlY3JldA==";
  // The identity service answers the renewal with an echo of the request, in
  // the forms such echoes take: a header line, a JSON member with blanks
  // around its colon, form parameters.
  std::string echo = json{{"request", {{"headers", "Authorization: Basic " + basic},
                                       {"form", "grant_type=refresh_token&refresh_token=" + refresh_token +
                                                    "&client_secret=qr-client-secret-1"}}}}.dump();
  echo.insert(echo.size() - 1, R"(, "refresh_token" : ")" + refresh_token + R"(", "password":"hunter2-pw")");
  AddFault({{"path", "/v1/gateways"}, {"expire_tokens", true}});
  AddFault({{"path", "/identity/token"}, {"method", "POST"}, {"status", 400}, {"body", echo}});
  std::string trace;
  auto run = QnTraced({"gateways"}, trace);
  EXPECT_NE(run.status, 0);
  EXPECT_NE(trace.find("[PRIVATE DATA HIDDEN]"), std::string::npos) << trace;
  ExpectNowhere({refresh_token, basic, "qr-client-secret-1", "hunter2-pw"}, run, trace);
}

// The identity service echoes the renewal request as plain text: the refresh
// token on a "name: value" line and alone on its line. The session's own
// tokens are masked by value, wherever they stand.
TEST_F(PlantedSecrets, AnIdentityErrorEchoingTheRefreshTokenAsPlainTextIsMasked) {
  std::string refresh_token = Session()["IAMRefreshToken"];
  AddFault({{"path", "/v1/gateways"}, {"expire_tokens", true}});
  AddFault({{"path", "/identity/token"},
            {"method", "POST"},
            {"status", 400},
            {"content_type", "text/plain"},
            {"body", "rejected:\nrefresh_token: " + refresh_token + "\n" + refresh_token + "\nend of echo"}});
  std::string trace;
  auto run = QnTraced({"gateways"}, trace);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("refresh_token: [PRIVATE DATA HIDDEN]\n    [PRIVATE DATA HIDDEN]\n    end of echo"),
            std::string::npos)
      << run.out;
  ExpectNowhere({refresh_token}, run, trace);
}

// A password in the service endpoint's URL is shown nowhere, neither in the
// failure on the terminal nor in the trace.
TEST_F(PlantedSecrets, APasswordInTheEndpointURLIsMasked) {
  std::string endpoint = "http://admin:S3cretPass@127.0.0.1:" + std::to_string(FreeLoopbackPort());
  std::string trace;
  auto run = QnTraced({"gateways"}, trace, {{"ZEFRACLOUD_QN_API_ENDPOINT", endpoint}});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.out.find("http://admin:[PRIVATE DATA HIDDEN]@127.0.0.1:"), std::string::npos) << run.out;
  ExpectNowhere({"S3cretPass"}, run, trace);
}

}  // namespace
}  // namespace qn::testing

// The plugin against a real host session: the host stand-in logs in to the
// sandbox, then the plugin's context and API client (in this process) or
// qn-cli (as a process) use that session.
#include <filesystem>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "client/api_client/api_client.h"
#include "sdk/plugin/start.h"
#include "support/sandbox_fixture.h"
#include "unit/sdk/config/config_fixtures.h"

namespace qn::testing {
namespace {

using nlohmann::json;
using sdk::config::testing::ScopedEnv;

struct AnyReply : client::api_client::ResponseReader {
  int status = 0;
  sdk::Status Read(const sdk::http::Response& response) override {
    status = response.status;
    return {};
  }
};

struct ListParams : client::api_client::RequestBuilder {
  std::string PopulatePath(std::string url) const override { return url; }
  sdk::Status PopulateRequest(sdk::rest::Request& request) const override {
    request.Query("version", client::api_client::APIVersionDate());
    return {};
  }
};

TEST(SessionRenewal, ExpiredTokenIsRenewedOnceAndStoredInTheHostsFile) {
  SandboxFixture fixture;
  fixture.Login();
  ScopedEnv env{{"ZEFRACLOUD_CONFIG_HOME", fixture.config_dir()},
                {"ZEFRACLOUD_QN_API_ENDPOINT", fixture.sandbox().endpoint()},
                {"SSL_CERT_FILE", fixture.sandbox().ca_file()},
                {"IAM_ENDPOINT", std::nullopt},
                {"https_proxy", std::nullopt},
                {"HTTPS_PROXY", std::nullopt}};
  std::string config_file = fixture.config_dir() + "/config.json";
  json before = json::parse(ReadFile(config_file));

  ASSERT_EQ(fixture.Control("/_sandbox/expire-tokens"), 204);
  auto context = sdk::plugin::InitPluginContext("qn-cli");
  ASSERT_EQ(context->IAMToken(), before["IAMToken"]);
  client::api_client::APIClient client(*context, client::api_client::ServiceEndpoint());
  AnyReply reply;
  auto response = client.GET("/gateways", ListParams{}, &reply);
  ASSERT_TRUE(response) << response.error().Text();
  EXPECT_EQ(reply.status, 200);

  json after = json::parse(ReadFile(config_file));
  EXPECT_NE(after["IAMToken"], before["IAMToken"]);
  EXPECT_NE(after["IAMRefreshToken"], before["IAMRefreshToken"]);
  EXPECT_EQ(after["IAMToken"], context->IAMToken());
  EXPECT_TRUE(after["IAMToken"].get<std::string>().starts_with("Bearer "));
  EXPECT_EQ(after["Account"], before["Account"]);

  // The old refresh token was single-use; a second expiry renews with the stored new one.
  ASSERT_EQ(fixture.Control("/_sandbox/expire-tokens"), 204);
  ASSERT_TRUE(client.GET("/gateways", ListParams{}, &reply));
  EXPECT_EQ(reply.status, 200);
}

TEST(SessionRenewal, RejectedRefreshTokenMeansTheLoginExpired) {
  SandboxFixture fixture;
  fixture.Login();
  std::string config_file = fixture.config_dir() + "/config.json";
  json session = json::parse(ReadFile(config_file));
  session["IAMRefreshToken"] = "not-a-refresh-token";
  WriteFile(config_file, session.dump(2));
  ScopedEnv env{{"ZEFRACLOUD_CONFIG_HOME", fixture.config_dir()},
                {"ZEFRACLOUD_CLI", "zefracloud"},
                {"SSL_CERT_FILE", fixture.sandbox().ca_file()},
                {"IAM_ENDPOINT", std::nullopt}};
  ASSERT_EQ(fixture.Control("/_sandbox/expire-tokens"), 204);
  auto context = sdk::plugin::InitPluginContext("qn-cli");
  client::api_client::APIClient client(*context, fixture.sandbox().endpoint() + "/v1");
  auto response = client.GET("/gateways", ListParams{}, nullptr);
  ASSERT_FALSE(response);
  EXPECT_EQ(response.error().Text(),
            "\nYour login state has expired. Use 'zefracloud' to relogin and try again.\n");
  EXPECT_EQ(client.LastResponse().status, 401);
  EXPECT_EQ(json::parse(ReadFile(config_file))["IAMToken"], session["IAMToken"]);
}

TEST(QnCliSession, SeesTheHostsLogin) {
  SandboxFixture fixture;
  ProcessResult before = fixture.QnCli({"locations", "DEDICATED"});
  EXPECT_EQ(before.status, 1);
  EXPECT_NE(before.out.find("Not logged in."), std::string::npos) << before.out;

  fixture.Login();
  ProcessResult after = fixture.QnCli({"locations", "DEDICATED"});
  EXPECT_EQ(after.out.find("Not logged in."), std::string::npos) << after.out;
  EXPECT_EQ(after.err.find("configuration error"), std::string::npos) << after.err;
}

TEST(QnCliSession, UnreadableHostConfigurationStopsTheRun) {
  SandboxFixture fixture;
  std::filesystem::create_directories(fixture.config_dir());
  WriteFile(fixture.config_dir() + "/config.json", "{\"IAMToken\": 42");
  ProcessResult result = fixture.QnCli({"locations", "DEDICATED"});
  EXPECT_NE(result.status, 0);
  EXPECT_TRUE(result.err.starts_with("configuration error: ")) << result.err;
  EXPECT_EQ(ReadFile(fixture.config_dir() + "/config.json"), "{\"IAMToken\": 42");
}

}  // namespace
}  // namespace qn::testing

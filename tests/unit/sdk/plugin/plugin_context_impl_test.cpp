/*
 * Checks CorePluginContext from stored settings to saved tokens. The fixture writes a main and a
 * side JSON file, opens a context over both, and the tests read settings or renew tokens against a
 * local HTTP server. Results are then compared in three places: the returned value, the request
 * the server recorded and the files on disk. Files must be written before Open, and the server's
 * reply scripted before a refresh. Environment variables override some settings, so the fixture
 * clears them and tests set them for a limited scope. Version comparison, which decides where the
 * API endpoint is read from, has its own table.
 */
#include "sdk/plugin/plugin_context_impl.h"

#include <filesystem>
#include <mutex>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "sdk/auth/errors.h"
#include "sdk/config/disk_persistor.h"
#include "support/https_server.h"
#include "support/process.h"
#include "unit/sdk/config/config_fixtures.h"

namespace qn::sdk::plugin {
namespace {

using nlohmann::json;
using qn::testing::ReadFile;
using qn::testing::TempDir;
using qn::testing::TestServer;
using qn::testing::WriteFile;
using config::testing::ScopedEnv;

// Missing parts count as 0, so 0.1.1 equals 0.1.1.0. Parts compare as numbers, so 10 beats 9. A
// part that is not wholly a number also counts as 0, so 0.1.1a reads as 0.1.0 and equals 0.1.
TEST(CompareVersion, ComparesPartByPartAsNumbers) {
  struct Case {
    const char* a;
    const char* b;
    int want;
  } const cases[] = {
      {"0.1.1", "0.1.1", 0},  {"0.1.1", "0.1.1.0", 0}, {"0.2", "0.1.9", 1},   {"", "0.1.1", -1},
      {"", "0", 0},           {"0.1.10", "0.1.9", 1},  {"0.x.2", "0.0.2", 0}, {"1.0.0", "0.99.99", 1},
      {"0.1.0", "0.1.1", -1}, {"0.3.0", "0.1.1", 1},   {"0.1.1a", "0.1", 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(compareVersion(c.a, c.b), c.want) << c.a << " vs " << c.b;
    // Swapping the arguments must flip the sign, which covers the opposite order without extra
    // rows.
    EXPECT_EQ(compareVersion(c.b, c.a), -c.want) << c.b << " vs " << c.a;
  }
}

// An identity service stand-in that answers the token endpoint with a
// scripted reply and remembers what it was sent.
class IdentityStandIn {
 public:
  IdentityStandIn() : server_(TestServer::Http()) {
    // The handler is installed in the constructor body, when the members it uses are already
    // initialised, and before Start. The mutex guards the scripted reply and the recorded request,
    // which handler and test share.
    server_->Serve([this](const qn::testing::ServedRequest& request, qn::testing::ServedReply& reply) {
      std::lock_guard lock(mutex_);
      ++requests_;
      path_ = request.path;
      authorization_ = request.Header("Authorization");
      form_ = request.body;
      reply.status = status_;
      reply.Set(body_, content_type_);
    });
    server_->Start();
  }
  // The reply stays in force for later requests until the next call replaces it.
  void Answer(int status, std::string body, std::string content_type = "application/json") {
    std::lock_guard lock(mutex_);
    status_ = status;
    body_ = std::move(body);
    content_type_ = std::move(content_type);
  }
  std::string url() const { return server_->url(); }
  int requests() {
    std::lock_guard lock(mutex_);
    return requests_;
  }
  // Returned by value, so the copy is made while the lock is still held.
  std::string path() {
    std::lock_guard lock(mutex_);
    return path_;
  }
  std::string authorization() {
    std::lock_guard lock(mutex_);
    return authorization_;
  }
  std::string form() {
    std::lock_guard lock(mutex_);
    return form_;
  }

 private:
  std::unique_ptr<TestServer> server_;
  std::mutex mutex_;
  int status_ = 200;
  std::string body_ = "{}";
  std::string content_type_ = "application/json";
  int requests_ = 0;
  std::string path_, authorization_, form_;
};

// A context over real host files in a temporary folder.
class ContextOverFiles : public ::testing::Test {
 protected:
  void Write(const json& main, const json& cf = json::object()) {
    WriteFile(main_path_, main.dump(2));
    json side = cf;
    // Set on a copy after the caller's fields, so the side file has this version whatever cf
    // contains.
    side["ConfigVersion"] = 3;
    // Succeeds when the folder already exists, so a test may call Write again for each case.
    std::filesystem::create_directories(dir_ / ".cf");
    WriteFile(cf_path_, side.dump(2));
  }
  CorePluginContext& Open() {
    // The side file's persistor comes first and the main file's second; swapping them would still
    // compile.
    auto repo = config::NewCoreConfigFromPersistor(std::make_shared<config::DiskPersistor>(cf_path_),
                                                   std::make_shared<config::DiskPersistor>(main_path_),
                                                   [this](const Error& e) { errors_.push_back(e.Text()); });
    // Replaces the previous context, so a reference from an earlier Open is no longer valid.
    context_ = std::make_unique<CorePluginContext>(std::move(repo), dir_ / "plugins/qn-cli");
    return *context_;
  }
  // Reads the disk again, so tests see what was saved and not what the context holds in memory.
  json Main() const { return json::parse(ReadFile(main_path_)); }

  TempDir dir_;
  std::string main_path_ = dir_ / "config.json";
  std::string cf_path_ = dir_ / ".cf/config.json";
  // Declared before context_, so the list outlives the context whose error callback writes to it.
  std::vector<std::string> errors_;
  std::unique_ptr<CorePluginContext> context_;
  // Keeps variables from the shell that runs the tests from changing the outcome.
  ScopedEnv env_{{"IAM_ENDPOINT", std::nullopt},
                 {"ZEFRACLOUD_CLI", std::nullopt},
                 {"TESMOR_CLI", std::nullopt},
                 {"ZEFRACLOUD_TRACE", std::nullopt},
                 {"TESMOR_TRACE", std::nullopt},
                 {"ZEFRACLOUD_COLOR", std::nullopt},
                 {"TESMOR_COLOR", std::nullopt},
                 {"ZEFRACLOUD_IAM_CLIENT_SECRET", std::nullopt}};
};

TEST_F(ContextOverFiles, EnvironmentFirstOperations) {
  Write({{"Trace", "true"}, {"ColorEnabled", "false"}});
  CorePluginContext& context = Open();
  EXPECT_EQ(context.CLIName(), "");
  EXPECT_EQ(context.Trace(), "true");
  EXPECT_EQ(context.ColorEnabled(), "false");
  {
    // The context is already open, so these checks also show that the environment is looked up at
    // each call and wins over the stored values.
    ScopedEnv env{{"TESMOR_CLI", "tesmor"}, {"TESMOR_TRACE", "/tmp/trace.log"}, {"ZEFRACLOUD_COLOR", "true"}};
    EXPECT_EQ(context.CLIName(), "tesmor");
    EXPECT_EQ(context.Trace(), "/tmp/trace.log");
    EXPECT_EQ(context.ColorEnabled(), "true");
    // With both names set, the ZEFRACLOUD one wins. Its "false" replaces the trace path as plain
    // text.
    ScopedEnv newer{{"ZEFRACLOUD_CLI", "zefracloud"}, {"ZEFRACLOUD_TRACE", "false"}};
    EXPECT_EQ(context.CLIName(), "zefracloud");
    EXPECT_EQ(context.Trace(), "false");
  }
  EXPECT_EQ(context.PluginDirectory(), dir_ / "plugins/qn-cli");
  EXPECT_TRUE(errors_.empty());
}

TEST_F(ContextOverFiles, APIEndpointFollowsTheVersionOfTheSDKThatWroteTheFile) {
  // clang-format off
  struct Case {
    // Without a value, SDKVersion is left out of the main file, which is treated like an old
    // version.
    std::optional<std::string> sdk_version;
    std::string want;
  } const cases[] = {
      {std::nullopt, "https://cf.example"}, {"0.1.0", "https://cf.example"},  {"0.1.1", "https://main.example"},
      {"0.3.0", "https://main.example"},    {"0.1.1.0", "https://main.example"},
  };
  // clang-format on
  for (const auto& c : cases) {
    json main = {{"APIEndpoint", "https://main.example"}};
    if (c.sdk_version) main["SDKVersion"] = *c.sdk_version;
    Write(main, {{"Target", "https://cf.example"}, {"APIVersion", "2.1"}});
    CorePluginContext& context = Open();
    EXPECT_EQ(context.APIEndpoint(), c.want) << c.sdk_version.value_or("(none)");
    EXPECT_TRUE(context.HasAPIEndpoint());
  }
  Write({{"SDKVersion", "0.3.0"}});
  EXPECT_FALSE(Open().HasAPIEndpoint());
  EXPECT_TRUE(errors_.empty());
}

TEST_F(ContextOverFiles, SettingsStoreLivesInThePluginFolder) {
  Write({});
  CorePluginContext& context = Open();
  // The test itself never makes the plugins/qn-cli folder, so Set has to create it on the way to
  // saving.
  ASSERT_TRUE(context.GetPluginConfig().Set("region", "eu"));
  EXPECT_EQ(json::parse(ReadFile(dir_ / "plugins/qn-cli/config.json")), json({{"region", "eu"}}));
}

constexpr const char* kTokenReply =
    R"({"access_token":"NEW-AT","refresh_token":"NEW-RT","token_type":"Bearer","expiration":1700000000})";

TEST_F(ContextOverFiles, RefreshIAMTokenStoresBothTokensAndAnswersTheNewOne) {
  IdentityStandIn iam;
  iam.Answer(200, kTokenReply);
  Write({{"IAMEndpoint", "http://127.0.0.1:1"}, {"IAMToken", "Bearer OLD"}, {"IAMRefreshToken", "OLD-RT"},
         {"Unknown", 7}});
  CorePluginContext& context = Open();
  ScopedEnv env{{"IAM_ENDPOINT", iam.url()}};  // wins over the stored endpoint

  Result<std::string> token = context.RefreshIAMToken();
  ASSERT_TRUE(token) << token.error().Text();
  // The stored and returned token is the reply's token_type, a space and its access_token.
  EXPECT_EQ(*token, "Bearer NEW-AT");
  EXPECT_EQ(context.IAMToken(), "Bearer NEW-AT");
  EXPECT_EQ(iam.path(), "/identity/token");
  EXPECT_EQ(iam.authorization(), "Basic cXI6cXI=");  // qr:qr, the build's default secret
  // Searching for each field leaves their order in the form open.
  EXPECT_NE(iam.form().find("grant_type=refresh_token"), std::string::npos);
  EXPECT_NE(iam.form().find("refresh_token=OLD-RT"), std::string::npos);
  json saved = Main();
  EXPECT_EQ(saved["IAMToken"], "Bearer NEW-AT");
  EXPECT_EQ(saved["IAMRefreshToken"], "NEW-RT");
  EXPECT_EQ(saved["Unknown"], 7);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(ContextOverFiles, ClientSecretCanBeOverriddenFromTheEnvironment) {
  IdentityStandIn iam;
  iam.Answer(200, kTokenReply);
  Write({{"IAMEndpoint", iam.url()}, {"IAMRefreshToken", "RT"}});
  ScopedEnv env{{"ZEFRACLOUD_IAM_CLIENT_SECRET", "s3"}};
  ASSERT_TRUE(Open().RefreshIAMToken());
  // Only the part after the colon changes: "qr:" is three bytes and encodes to cXI6 in both tests.
  EXPECT_EQ(iam.authorization(), "Basic cXI6czM=");  // qr:s3
}

TEST_F(ContextOverFiles, FailedRefreshStoresNothing) {
  IdentityStandIn iam;
  struct Case {
    const char* name;
    int status;
    std::string body;
    std::string content_type;
    std::string error_part;  // empty: the renewal succeeds with an empty token
  } const cases[] = {
      {"rejected", 400, R"({"errorCode":"QRNIM0407E","errorMessage":"Provided refresh token is expired"})",
       "application/json", "Provided refresh token is expired"},
      {"html", 200, "<html><body>proxy login</body></html>", "text/html", "invalid"},
      {"nothing", 200, "", "application/json", "empty response body"},
      {"empty token", 200, R"({"access_token":"","refresh_token":"","token_type":"Bearer"})", "application/json", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    iam.Answer(c.status, c.body, c.content_type);
    // Files are written afresh for each case, so the checks on the old tokens do not depend on
    // earlier cases.
    Write({{"IAMEndpoint", iam.url()}, {"IAMToken", "Bearer OLD"}, {"IAMRefreshToken", "OLD-RT"}});
    CorePluginContext& context = Open();
    Result<std::string> token = context.RefreshIAMToken();
    if (c.error_part.empty()) {
      ASSERT_TRUE(token);
      // An empty access token is passed on as success, yet it must not overwrite the stored
      // tokens, as the checks below show for this case too.
      EXPECT_EQ(*token, "");
    } else {
      ASSERT_FALSE(token);
      EXPECT_NE(token.error().Text().find(c.error_part), std::string::npos) << token.error().Text();
    }
    EXPECT_EQ(Main()["IAMToken"], "Bearer OLD");
    EXPECT_EQ(Main()["IAMRefreshToken"], "OLD-RT");
  }
  // Refresh failures come back in the result and do not reach the error callback.
  EXPECT_TRUE(errors_.empty());
}

TEST_F(ContextOverFiles, RefreshWithoutAnEndpointFailsBeforeSending) {
  Write({{"IAMRefreshToken", "RT"}});
  CorePluginContext& context = Open();
  Result<std::string> iam = context.RefreshIAMToken();
  ASSERT_FALSE(iam);
  // The fixed text, instead of a transport error, shows that the missing endpoint is noticed
  // before a request goes out.
  EXPECT_EQ(iam.error().Text(), "IAM endpoint is not set");
  Result<std::string> uaa = context.CF().RefreshUAAToken();
  ASSERT_FALSE(uaa);
  EXPECT_EQ(uaa.error().Text(), "CloudFoundry API endpoint is not set");
}

TEST_F(ContextOverFiles, RefreshUAATokenStoresBothTokensInTheSideFile) {
  IdentityStandIn uaa;
  uaa.Answer(200, R"({"access_token":"U-AT","refresh_token":"U-RT","token_type":"bearer"})");
  Write({{"SDKVersion", "0.3.0"}}, {{"Target", "https://api.cf.example"},
                                    {"APIVersion", "2.1"},
                                    {"AuthorizationEndpoint", uaa.url()},
                                    {"RefreshToken", "OLD-U-RT"}});
  CorePluginContext& context = Open();
  Result<std::string> token = context.CF().RefreshUAAToken();
  ASSERT_TRUE(token) << token.error().Text();
  // The token type keeps the server's spelling, so it stays lower-case here.
  EXPECT_EQ(*token, "bearer U-AT");
  EXPECT_EQ(context.CF().UAAToken(), "bearer U-AT");
  json side = json::parse(ReadFile(cf_path_));
  EXPECT_EQ(side["AccessToken"], "bearer U-AT");
  EXPECT_EQ(side["RefreshToken"], "U-RT");
  EXPECT_EQ(uaa.authorization(), "Basic Y2Y6");  // cf with an empty secret
}

}  // namespace
}  // namespace qn::sdk::plugin

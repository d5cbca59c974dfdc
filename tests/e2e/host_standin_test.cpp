// The host stand-in as the plugin meets it: the session files it writes and
// the way it installs and starts a plugin.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/sandbox_fixture.h"

namespace qn::testing {
namespace {

using Ordered = nlohmann::ordered_json;

// Returns only the nine permission bits; the mask drops the file type, so a regular file's 0100600
// compares equal to 0600. If stat fails, the expectation reports the path, the run goes on and the
// zeroed struct gives 0, which matches none of the modes expected below.
unsigned Mode(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 0777;
}

// An ordered_json keeps members in the order of the parsed text, where plain nlohmann::json would
// sort them by name. Comparing this list therefore checks the order of the members as well as
// their presence.
std::vector<std::string> Keys(const Ordered& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

// A plugin made of a shell script: answers SendMetadata with `metadata` and
// otherwise reports its arguments and environment, then exits with 7.
std::string FakePlugin(const SandboxFixture& fixture, const std::string& metadata, int metadata_status = 0) {
  // The file name depends on the metadata alone: a second call in the same fixture with equal
  // metadata but another status writes to the same path.
  std::string path = fixture.path("fake-plugin-" + std::to_string(std::hash<std::string>{}(metadata)));
  // The metadata lands between single quotes in the script, so it must not contain a single quote
  // itself. Passing it as an argument to '%s' keeps its percent signs and backslashes unchanged.
  WriteFile(path, "#!/bin/sh\n"
                  "if [ \"$1\" = SendMetadata ]; then printf '%s' '" + metadata + "'; exit " +
                      std::to_string(metadata_status) + "; fi\n"
                  "printf 'args:'; for a in \"$@\"; do printf ' [%s]' \"$a\"; done; echo\n"
                  "echo \"cli=$ZEFRACLOUD_CLI ns=$ZEFRACLOUD_PLUGIN_NAMESPACE endpoint=$ZEFRACLOUD_QN_API_ENDPOINT\"\n"
                  "echo \"ca=$SSL_CERT_FILE\"\n"
                  "exit 7\n");
  chmod(path.c_str(), 0755);
  return path;
}

// Tests below rely on these values: the version parts 0, 1 and 3 are expected as "0.1.3" in the
// plugin list, and the command's name and description in the host's help.
const std::string kFakePluginMetadata =
    R"({"Name":"qn-cli","Aliases":null,"Version":{"Major":0,"Minor":1,"Build":3},)"
    R"("MinCliVersion":{"Major":0,"Minor":13,"Build":1},)"
    R"("Namespaces":[{"ParentName":"","Name":"qn","Aliases":null,"Description":"Manage Quillon","Stage":""}],)"
    R"("Commands":[{"Namespace":"qn","Name":"gateways","Alias":"gws","Aliases":null,"Description":"List gateways",)"
    R"("Usage":"${COMMAND_NAME} qn gateways","Flags":[],"Hidden":false,"Stage":""}],)"
    R"("SDKVersion":{"Major":0,"Minor":3,"Build":0},"DelegateBashCompletion":false})";

TEST(HostStandIn, LoginWritesTheSessionInTheHostsFormat) {
  SandboxFixture fixture;
  fixture.Login();
  std::string main_path = fixture.config_dir() + "/config.json";
  std::string main_text = ReadFile(main_path);
  // The layout is checked on the raw text, because parsing would lose it: two blanks of
  // indentation and no newline after the closing brace.
  EXPECT_NE(main_text.back(), '\n');
  EXPECT_TRUE(main_text.starts_with("{\n  \"APIEndpoint\": "));
  Ordered main = Ordered::parse(main_text);
  // clang-format off
  EXPECT_EQ(Keys(main), (std::vector<std::string>{
                            "APIEndpoint", "ConsoleEndpoint", "CloudType", "CloudName", "Region", "RegionID",
                            "IAMEndpoint", "IAMToken", "IAMRefreshToken", "Account", "ResourceGroup", "PAXETargeted",
                            "PAXEEnvID", "PluginRepos", "SSLDisabled", "Locale", "Trace", "ColorEnabled",
                            "HTTPTimeout", "CLIInfoEndpoint", "CheckCLIVersionDisabled", "UsageStatsDisabled",
                            "SDKVersion", "UpdateCheckInterval", "UpdateRetryCheckInterval",
                            "UpdateNotificationInterval"}));
  // clang-format on
  EXPECT_EQ(main["CloudType"], "public");
  EXPECT_EQ(main["IAMEndpoint"], fixture.sandbox().url());
  EXPECT_EQ(main["Account"]["GUID"], fixture.sandbox().tokens().account().guid);
  EXPECT_EQ(Keys(main["Account"]), (std::vector<std::string>{"GUID", "Name", "Owner"}));
  // Null is expected here, not an empty array. A missing member would compare equal as well, since
  // operator[] adds it as null; the key list above is what proves it is there.
  EXPECT_EQ(main["PluginRepos"], nullptr);
  // The stored credential is the token type, a blank and a token the service accepts.
  std::string credential = main["IAMToken"];
  // This must stop the test on failure, because the next check cuts off exactly the seven
  // characters of "Bearer " and passes the rest to the token check.
  ASSERT_TRUE(credential.starts_with("Bearer ")) << credential;
  EXPECT_EQ(fixture.sandbox().tokens().Check(tools::sandbox::TokenKind::kIam, credential.substr(7)),
            tools::sandbox::AccessCheck::kValid);
  EXPECT_FALSE(main["IAMRefreshToken"].get<std::string>().empty());

  // The second session file has its own conventions: the token type is in lower case here, and the
  // repository list is filled where the main file has null.
  Ordered cf = Ordered::parse(ReadFile(fixture.config_dir() + "/.cf/config.json"));
  EXPECT_EQ(cf["ConfigVersion"], 3);
  EXPECT_TRUE(cf["AccessToken"].get<std::string>().starts_with("bearer "));
  EXPECT_EQ(cf["UAAOAuthClient"], "cf");
  EXPECT_EQ(cf["PluginRepos"][0]["Name"], "CF-Community");

  EXPECT_EQ(Mode(main_path), 0600u);
  EXPECT_EQ(Mode(fixture.config_dir()), 0700u);
  EXPECT_EQ(Mode(fixture.config_dir() + "/.cf"), 0700u);
  EXPECT_EQ(Mode(fixture.config_dir() + "/.cf/config.json"), 0600u);
}

TEST(HostStandIn, SettingsSurviveLogoutAndTokensDoNot) {
  SandboxFixture fixture;
  fixture.Login();
  // The trace path holds <, & and > so that the escaping of these characters in the written file
  // can be seen.
  auto set = fixture.Host({"config", "--locale", "fr_FR", "--color", "false", "--trace", "/tmp/t<&>.log"});
  ASSERT_EQ(set.status, 0) << set.out;
  Ordered main = Ordered::parse(ReadFile(fixture.config_dir() + "/config.json"));
  EXPECT_EQ(main["Locale"], "fr_FR");
  EXPECT_TRUE(main["IAMToken"].get<std::string>().starts_with("Bearer "));
  EXPECT_NE(ReadFile(fixture.config_dir() + "/config.json").find(R"(/tmp/t\u003c\u0026\u003e.log)"),
            std::string::npos);
  // In this file the colour setting is the text "false", not a JSON boolean.
  EXPECT_EQ(Ordered::parse(ReadFile(fixture.config_dir() + "/.cf/config.json"))["ColorEnabled"], "false");
  EXPECT_EQ(fixture.Host({"config", "--color", "purple"}).status, 1);

  ASSERT_EQ(fixture.Host({"logout"}).status, 0);
  // Read again from disk, as the copy parsed earlier still holds the session from before the
  // logout.
  main = Ordered::parse(ReadFile(fixture.config_dir() + "/config.json"));
  // Logout has to leave the members in place with empty text: a removed one would come back as
  // null and not equal "".
  EXPECT_EQ(main["IAMToken"], "");
  EXPECT_EQ(main["IAMRefreshToken"], "");
  EXPECT_EQ(main["Account"]["GUID"], "");
  EXPECT_EQ(main["Locale"], "fr_FR");
  EXPECT_EQ(Ordered::parse(ReadFile(fixture.config_dir() + "/.cf/config.json"))["AccessToken"], "");
}

TEST(HostStandIn, WrongPasswordWritesNoSession) {
  SandboxFixture::Options options;
  // The password has to be in the options before the fixture is built from them.
  options.password = "right";
  SandboxFixture fixture(options);
  auto result = fixture.Host({"login", "--sandbox", fixture.sandbox().state_dir(), "-p", "wrong"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.out.find("FAILED"), std::string::npos);
  EXPECT_NE(result.out.find("are incorrect"), std::string::npos) << result.out;
  EXPECT_FALSE(std::filesystem::exists(fixture.config_dir() + "/config.json"));
  // The same folder and service accept the right password, so the failure above came from the
  // password and left nothing that blocks a later login.
  EXPECT_EQ(fixture.Host({"login", "--sandbox", fixture.sandbox().state_dir(), "-p", "right"}).status, 0);
}

TEST(HostStandIn, RejectsPluginsWithoutValidMetadata) {
  SandboxFixture fixture;
  // clang-format off
  struct Case {
    // Label that SCOPED_TRACE adds to a failure, to tell which case it belongs to.
    const char* what;
    std::string metadata;
    // Exit status of the SendMetadata call. The last case pairs valid metadata with status 3, so
    // the status alone must be enough for a refusal.
    int status;
    // Part of the host's output that names the reason, so a case can't pass by being refused for a
    // different one.
    const char* message;
  } cases[] = {
      {"no answer", "", 0, "not JSON"},
      {"not JSON", "hello", 0, "not JSON"},
      {"no name", R"({"Version":{"Major":0,"Minor":1,"Build":3},"Namespaces":[{"Name":"qn"}],"Commands":[]})", 0,
       "no Name"},
      {"version as text", R"({"Name":"p","Version":"0.1.3","Namespaces":[{"Name":"qn"}],"Commands":[]})", 0,
       "Version"},
      {"no namespace", R"({"Name":"p","Version":{"Major":0,"Minor":1,"Build":3},"Namespaces":[],"Commands":[]})", 0,
       "namespace"},
      {"name that escapes the folder", R"({"Name":"../x","Version":{"Major":0,"Minor":1,"Build":3},"Namespaces":[{"Name":"qn"}],"Commands":[]})",
       0, "cannot name a folder"},
      {"failing plugin", kFakePluginMetadata, 3, "exit status 3"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto result = fixture.InstallPlugin(FakePlugin(fixture, c.metadata, c.status));
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("FAILED"), std::string::npos);
    EXPECT_NE(result.out.find(c.message), std::string::npos) << result.out;
  }
  // Checked once after the loop, since the cases share one fixture: none of the refused installs
  // may have created even the parent folder.
  EXPECT_FALSE(std::filesystem::exists(fixture.config_dir() + "/plugins"));
}

TEST(HostStandIn, StartsTheInstalledPluginByItsNamespace) {
  SandboxFixture fixture;
  fixture.Login();
  auto installed = fixture.InstallPlugin(FakePlugin(fixture, kFakePluginMetadata));
  ASSERT_EQ(installed.status, 0) << installed.out;
  // The metadata's Name gives both the folder and the file name, whatever the script was called
  // where it was installed from.
  EXPECT_EQ(Mode(fixture.config_dir() + "/plugins/qn-cli/qn-cli"), 0755u);
  EXPECT_NE(fixture.Host({"plugin", "list"}).out.find("qn-cli               0.1.3      qn"), std::string::npos);
  EXPECT_NE(fixture.Host({"help"}).out.find("qn gateways\tList gateways"), std::string::npos);

  // "a b" has to arrive as one argument, which the brackets printed by the script make visible.
  // The namespace word is not among the arguments the plugin receives.
  auto run = fixture.Qn({"gateways", "--output", "a b"});
  // 7 is the script's own exit status, so the host must pass it on instead of replacing it with 0
  // or 1.
  EXPECT_EQ(run.status, 7);
  EXPECT_NE(run.out.find("args: [gateways] [--output] [a b]\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("cli=zefracloud ns=qn endpoint=" + fixture.sandbox().endpoint() + "\n"), std::string::npos)
      << run.out;
  EXPECT_NE(run.out.find("ca=" + fixture.sandbox().ca_file() + "\n"), std::string::npos) << run.out;

  // Status 1 instead of the script's 7 shows that the host itself refused the unknown namespace.
  auto unknown = fixture.Host({"xx", "gateways"});
  EXPECT_EQ(unknown.status, 1);
  EXPECT_NE(unknown.out.find("'xx' is not a registered command"), std::string::npos);
}

}  // namespace
}  // namespace qn::testing

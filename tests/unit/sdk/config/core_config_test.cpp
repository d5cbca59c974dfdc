/*
 * Exercises the configuration repository, for the most part on real files in a temporary folder:
 * when it first reads, what the setters write and what happens when loading or saving fails. The
 * main file and the side file under .cf are loaded separately, each on its own first use. An
 * ordinary save writes the whole record and drops keys it does not know, while a token save
 * changes one key in the JSON last read and keeps the rest. Failures are not returned to the
 * caller but go to an error handler, and getters then answer with what memory holds.
 */
#include "sdk/config/core_config.h"

#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include <gtest/gtest.h>

#include "sdk/config/disk_persistor.h"
#include "sdk/config/paths.h"
#include "support/process.h"
#include "unit/sdk/config/config_fixtures.h"

namespace qn::sdk::config {
namespace {

using nlohmann::json;
using qn::testing::ReadFile;
using qn::testing::TempDir;
using qn::testing::WriteFile;
using testing::MakeToken;

// A repository over real files in a temporary folder, recording what reaches
// the error handler.
struct Session {
  // The order of these members matters: the paths are built from dir, and repo comes last, so it
  // is destroyed while the error list its handler writes to still exists.
  TempDir dir;
  std::string mainPath = dir / "config.json";
  std::string cfPath = dir / ".cf/config.json";
  std::vector<std::string> errors;
  std::unique_ptr<ReadWriter> repo;

  // Gives a second repository on the same paths with no record loaded, so what it answers comes
  // from disk. Its handler captures this, so it must not outlive the session.
  std::unique_ptr<ReadWriter> Open() {
    return NewCoreConfigFromPersistor(std::make_shared<DiskPersistor>(cfPath),
                                      std::make_shared<DiskPersistor>(mainPath),
                                      [this](const Error& e) { errors.push_back(e.Text()); });
  }
  // Opening reads nothing, which is why a test can write its files after creating the session and
  // still have them read.
  Session() { repo = Open(); }
  // For values, not for layout: json sorts its keys, so a check on the order in the file has to
  // use ReadFile. Parsing throws if the text is not valid JSON.
  json Main() const { return json::parse(ReadFile(mainPath)); }
  json CF() const { return json::parse(ReadFile(cfPath)); }
};

// The record as first created, with 26 top-level keys in the order of the record. SDKVersion is
// empty, because creating the file does not set it; an ordinary save does.
constexpr const char* kDefaultMainFile = R"({
  "APIEndpoint": "",
  "ConsoleEndpoint": "",
  "CloudType": "",
  "CloudName": "",
  "Region": "",
  "RegionID": "",
  "IAMEndpoint": "",
  "IAMToken": "",
  "IAMRefreshToken": "",
  "Account": {
    "GUID": "",
    "Name": "",
    "Owner": ""
  },
  "ResourceGroup": {
    "GUID": "",
    "Name": "",
    "State": "",
    "Default": false,
    "QuotaID": ""
  },
  "PAXETargeted": false,
  "PAXEEnvID": "",
  "PluginRepos": null,
  "SSLDisabled": false,
  "Locale": "",
  "Trace": "",
  "ColorEnabled": "",
  "HTTPTimeout": 0,
  "CLIInfoEndpoint": "",
  "CheckCLIVersionDisabled": false,
  "UsageStatsDisabled": false,
  "SDKVersion": "",
  "UpdateCheckInterval": 0,
  "UpdateRetryCheckInterval": 0,
  "UpdateNotificationInterval": 0
})";

TEST(CoreConfig, NothingIsReadUntilFirstUseThenDefaultsAreWritten) {
  Session s;
  EXPECT_FALSE(FileExists(s.mainPath));
  // A getter is enough to create the file: the first use finds none and writes the defaults.
  EXPECT_EQ(s.repo->APIEndpoint(), "");
  EXPECT_EQ(ReadFile(s.mainPath), kDefaultMainFile);
  EXPECT_FALSE(FileExists(s.cfPath));  // the side file is loaded on its own first use

  EXPECT_EQ(s.repo->CFConfig().APIEndpoint(), "");
  json cf = s.CF();
  EXPECT_EQ(cf["ConfigVersion"], 3);
  // Unlike the main record, a new side file does not start empty: it gets a client id and one
  // plugin repository.
  EXPECT_EQ(cf["UAAOAuthClient"], "cf");
  EXPECT_EQ(cf["PluginRepos"], json::parse(R"([{"Name":"CF-Community","URL":"https://plugins.cloudfoundry.org"}])"));
  EXPECT_FALSE(cf["OrganizationFields"]["QuotaDefinition"].contains("guid"));  // omitted when empty
  EXPECT_TRUE(s.errors.empty());
}

TEST(CoreConfig, StartSettingsReadQuicklyUntilTheRecordIsRead) {
  Session s;
  EXPECT_EQ(s.repo->Trace(), "");  // an absent file is created, as by any first use
  EXPECT_EQ(ReadFile(s.mainPath), kDefaultMainFile);

  Session quick;
  const std::string file = R"({"Locale":"ja_JP","Trace":"true","Note":"kept"})";
  WriteFile(quick.mainPath, file);
  // These answers must equal those of the full record. One kept from here past SetLocale would be
  // stale, ja_JP where de_DE is due.
  EXPECT_EQ(quick.repo->Locale(), "ja_JP");
  EXPECT_EQ(quick.repo->Trace(), "true");
  // Once the record is read or changed, it answers.
  quick.repo->SetLocale("de_DE");
  EXPECT_EQ(quick.repo->Locale(), "de_DE");
  EXPECT_EQ(quick.Main()["Locale"], "de_DE");
  EXPECT_TRUE(quick.errors.empty());
}

TEST(CoreConfig, OrdinarySaveRewritesRecordTokenSaveKeepsEveryKey) {
  Session s;
  // Holds two keys the record has no field for, Future and Note, with nested keys out of order and
  // a fraction, to show what a token save carries over.
  WriteFile(s.mainPath, R"({"SDKVersion":"0.1.0","IAMToken":"old","Future":{"b":1,"a":2.5},)"
                        R"("HTTPTimeout":30,"UpdateCheckInterval":86400000000000,"Note":"a<b&c"})");
  s.repo->SetIAMToken("Bearer new");
  EXPECT_EQ(ReadFile(s.mainPath), R"({
  "Future": {
    "a": 2.5,
    "b": 1
  },
  "HTTPTimeout": 30,
  "IAMToken": "Bearer new",
  "Note": "a\u003cb\u0026c",
  "SDKVersion": "0.1.0",
  "UpdateCheckInterval": 86400000000000
})");
  EXPECT_EQ(s.repo->SDKVersion(), "0.1.0");

  // An ordinary save: the file is now written from the record, which has no place for Future and
  // Note, and SDKVersion is brought to the current one.
  s.repo->SetTrace("true");
  std::string text = ReadFile(s.mainPath);
  // Calling rfind with position 0 tests for a prefix. The second key tells the two forms apart:
  // ConsoleEndpoint follows in the order of the record, while Account would follow in a sorted
  // file.
  EXPECT_EQ(text.rfind("{\n  \"APIEndpoint\": \"\",\n  \"ConsoleEndpoint\"", 0), 0u) << text;
  json file = json::parse(text);
  EXPECT_FALSE(file.contains("Future"));
  EXPECT_FALSE(file.contains("Note"));
  EXPECT_EQ(file["SDKVersion"], "0.3.0");
  EXPECT_EQ(file["IAMToken"], "Bearer new");
  EXPECT_EQ(file["HTTPTimeout"], 30);
  EXPECT_EQ(file["Trace"], "true");

  // After an ordinary save the image is the record: a token save now writes
  // the known keys, sorted.
  s.repo->SetIAMRefreshToken("refresh");
  file = s.Main();
  // The full record, against the six keys the file held after the first token save.
  EXPECT_EQ(file.size(), 26u);
  EXPECT_EQ(file["IAMRefreshToken"], "refresh");
  EXPECT_EQ(file.begin().key(), "APIEndpoint");
  EXPECT_TRUE(s.errors.empty());
}

TEST(CoreConfig, TokenSaveOnNewFileKeepsFullRecord) {
  Session s;
  // The setter loads first, and loading an absent file writes the default record. The token is
  // then put into that full image, so the file gets all 26 keys and not the token alone.
  s.repo->SetIAMToken("Bearer t");  // the file did not exist
  json file = s.Main();
  EXPECT_EQ(file.size(), 26u);
  EXPECT_EQ(file["IAMToken"], "Bearer t");
  EXPECT_EQ(s.Open()->IAMToken(), "Bearer t");
}

TEST(CoreConfig, ReadsKeysCaseInsensitivelyExactMatchFirst) {
  Session s;
  WriteFile(s.mainPath, R"({"apiendpoint":"https://lower","APIENDPOINT":"https://upper","region":"us-south",)"
                        R"("Region":"eu-de","account":{"guid":"g1","NAME":"acc"}})");
  // Neither spelling is the exact key, so the order in the file decides.
  EXPECT_EQ(s.repo->APIEndpoint(), "https://upper");  // the later member wins
  EXPECT_EQ(s.repo->CurrentRegion().Name, "eu-de");
  // Letter case is ignored inside nested objects as well, and the missing Owner reads as empty.
  EXPECT_EQ(s.repo->CurrentAccount(), (Account{"g1", "acc", ""}));
}

TEST(CoreConfig, SideFileOfOlderFormatReadsEmptyAndIsRewritten) {
  Session s;
  ::mkdir((s.dir / ".cf").c_str(), 0700);
  // Version 2 instead of 3 makes the whole record read as empty, even the fields whose names have
  // not changed.
  WriteFile(s.cfPath, R"({"ConfigVersion":2,"Target":"https://api.cf","APIVersion":"2.1","AccessToken":"bearer x",)"
                      R"("UAAOAuthClient":"cf","PluginRepos":[{"Name":"mine","URL":"u"}]})");
  auto& cf = s.repo->CFConfig();
  EXPECT_EQ(cf.APIEndpoint(), "");
  EXPECT_FALSE(cf.IsLoggedIn());
  EXPECT_FALSE(s.repo->HasTargetedCF());
  // This ordinary save puts the emptied record on disk, with the new version and the one value set
  // here.
  cf.SetSSHOAuthClient("ssh-proxy");
  json file = s.CF();
  EXPECT_EQ(file["ConfigVersion"], 3);
  // An older file is not treated like an absent one, which would have received the client id "cf"
  // and a default repository.
  EXPECT_EQ(file["UAAOAuthClient"], "");  // not even the client id survives
  EXPECT_EQ(file["PluginRepos"], nullptr);
  EXPECT_EQ(file["Target"], "");
  EXPECT_EQ(file["SSHOAuthClient"], "ssh-proxy");
  // An older format is not an error, so the handler hears nothing of it.
  EXPECT_TRUE(s.errors.empty());
}

TEST(CoreConfig, SideFileTokenSaveKeepsUnknownKeys) {
  Session s;
  ::mkdir((s.dir / ".cf").c_str(), 0700);
  WriteFile(s.cfPath, R"({"ConfigVersion":3,"Target":"https://api.cf","Extra":true,"AccessToken":"old"})");
  // The token rule of the main file holds here too: one key changes, the unknown Extra stays, and
  // no other field of the record is added.
  s.repo->CFConfig().SetUAAToken("bearer new");
  EXPECT_EQ(ReadFile(s.cfPath), R"({
  "AccessToken": "bearer new",
  "ConfigVersion": 3,
  "Extra": true,
  "Target": "https://api.cf"
})");
}

// The steps build on each other: later answers depend on the targets and tokens set earlier, so
// they cannot be reordered freely.
TEST(CoreConfig, TargetingAndLoginQuestions) {
  Session s;
  auto& r = *s.repo;
  auto& cf = r.CFConfig();

  r.SetResourceGroup({"rg-1", "", "ACTIVE", true, "q"});
  EXPECT_FALSE(r.HasTargetedResourceGroup());  // a name is needed too
  r.SetResourceGroup({"rg-1", "Default", "ACTIVE", true, "q"});
  EXPECT_TRUE(r.HasTargetedResourceGroup());

  // The account needs its GUID; a name alone does not count as a target.
  r.SetAccount({"", "name only", "o"});
  EXPECT_FALSE(r.HasTargetedAccount());
  r.SetAccount({"acc-1", "Acme", "owner"});
  EXPECT_TRUE(r.HasTargetedAccount());

  r.SetRegion({"mccp-1", "us-south"});
  // One Region value is stored under two keys, its id first in the braces and its name second.
  EXPECT_EQ(r.CurrentRegion(), (Region{"mccp-1", "us-south"}));
  EXPECT_EQ(s.Main()["Region"], "us-south");
  EXPECT_EQ(s.Main()["RegionID"], "mccp-1");
  EXPECT_TRUE(r.HasTargetedRegion());

  cf.SetAPIEndpoint("https://api.cf");
  EXPECT_FALSE(r.HasTargetedCF());  // the API version is missing
  cf.SetAPIVersion("2.150");
  EXPECT_TRUE(r.HasTargetedCF());
  EXPECT_TRUE(r.HasTargetedPublicCF());
  // Public CF means CF is targeted and PAXE is not, so this one flag turns the answer from true to
  // false while the CF endpoint and version stay set.
  r.SetPAXETargeted(true);
  EXPECT_TRUE(r.HasTargetedPAXE());
  EXPECT_FALSE(r.HasTargetedPublicCF());

  EXPECT_FALSE(r.IsLoggedIn());
  // The email, user id and user name are read from the token's payload, not from settings of their
  // own.
  cf.SetUAAToken("bearer " + MakeToken(R"({"email":"cf@x","user_id":"u-9","user_name":"cfuser"})"));
  EXPECT_TRUE(r.IsLoggedIn());  // with an empty IAM token
  EXPECT_EQ(r.UserEmail(), "cf@x");
  EXPECT_EQ(cf.UserGUID(), "u-9");
  EXPECT_EQ(cf.Username(), "cfuser");

  // This token has no email, and the two getters deal with that differently: UserEmail falls back
  // to the UAA token, "cf@x", while UserDisplayText uses this token's own subject, "svc".
  r.SetIAMToken("Bearer " + MakeToken(R"({"sub":"svc","iam_id":"iam-1","sub_type":"ServiceId",)"
                                      R"("account":{"bss":"b","qor":"q-7"}})"));
  EXPECT_TRUE(r.IsLoggedInWithServiceID());
  EXPECT_EQ(r.UserEmail(), "cf@x");  // no email in the IAM token
  EXPECT_EQ(r.UserDisplayText(), "svc");
  EXPECT_EQ(r.IAMID(), "iam-1");
  EXPECT_EQ(r.QORAccountID(), "q-7");
  r.SetIAMToken("Bearer " + MakeToken(R"({"sub":"svc","email":"me@x","sub_type":"serviceid"})"));
  EXPECT_FALSE(r.IsLoggedInWithServiceID());  // letter case matters
  EXPECT_EQ(r.UserEmail(), "me@x");
  EXPECT_EQ(r.UserDisplayText(), "me@x");
  // A token that cannot be decoded counts as one without claims: the email falls back to the UAA
  // token and the account id is empty.
  r.SetIAMToken("garbage");
  EXPECT_EQ(r.UserEmail(), "cf@x");
  EXPECT_EQ(r.QORAccountID(), "");
}

TEST(CoreConfig, SettingsIntervalsAndCombinedSetters) {
  Session s;
  auto& r = *s.repo;
  r.SetUpdateCheckInterval(std::chrono::hours(24));
  // Intervals are stored in nanoseconds: 24 hours is 86400 seconds, times 10^9.
  EXPECT_EQ(s.Main()["UpdateCheckInterval"], 86400000000000LL);
  // Needed beside the line above, because json compares an integer and a float by value: 8.64e13
  // would pass there.
  EXPECT_TRUE(s.Main()["UpdateCheckInterval"].is_number_integer());
  EXPECT_EQ(s.Open()->UpdateCheckInterval(), std::chrono::hours(24));

  r.SetHTTPTimeout(45);
  EXPECT_EQ(s.Open()->HTTPTimeout(), 45);

  r.SetSSLDisabled(true);
  r.SetColorEnabled("false");
  r.SetLocale("fr_FR");
  r.SetTrace("/tmp/trace.log");
  // These four settings belong to both files, so each setter called above must have saved twice.
  for (const json& file : {s.Main(), s.CF()}) {
    EXPECT_EQ(file["SSLDisabled"], true);
    EXPECT_EQ(file["ColorEnabled"], "false");
    EXPECT_EQ(file["Locale"], "fr_FR");
    EXPECT_EQ(file["Trace"], "/tmp/trace.log");
  }
}

TEST(CoreConfig, PluginRepos) {
  Session s;
  auto& r = *s.repo;
  // A list that was never set is absent, which differs from the empty one at the end of this test.
  EXPECT_FALSE(r.PluginRepos().has_value());
  r.SetPluginRepo({"Community", "https://one"});
  r.SetPluginRepo({"Private", "https://two"});
  r.SetPluginRepo({"community", "https://dup"});  // no test for duplicates
  // The lookup ignores letter case and stops at the first match, so "Community" is found ahead of
  // the later "community".
  EXPECT_EQ(r.PluginRepo("COMMUNITY"), (PluginRepo{"Community", "https://one"}));
  EXPECT_FALSE(r.PluginRepo("missing").has_value());

  r.UnsetPluginRepo("COMMUNITY");  // the first match only, order kept
  EXPECT_EQ(s.Main()["PluginRepos"],
            json::parse(R"([{"Name":"Private","URL":"https://two"},{"Name":"community","URL":"https://dup"}])"));

  // Removing a name that is absent changes nothing but still saves.
  WriteFile(s.mainPath, s.Main().dump() + " ");
  // The space added to the end of the file is a marker: a written file ends in a brace, so once
  // the space is gone a save must have taken place.
  r.UnsetPluginRepo("absent");
  EXPECT_EQ(s.Main()["PluginRepos"].size(), 2u);
  EXPECT_NE(ReadFile(s.mainPath).back(), ' ');

  r.UnsetPluginRepo("private");
  r.UnsetPluginRepo("community");
  EXPECT_EQ(s.Main()["PluginRepos"], json::array());  // emptied, not null
}

TEST(CoreConfig, ClearSessionAndUnsetAPIReachBothFiles) {
  Session s;
  auto& r = *s.repo;
  auto& cf = r.CFConfig();
  r.SetAPIEndpoint("https://cloud");
  r.SetConsoleEndpoint("https://console");
  r.SetCloudName("zefra");
  r.SetCloudType("public");
  r.SetIAMEndpoint("https://iam");
  r.SetRegion({"m", "us-south"});
  r.SetPAXETargeted(true);
  r.SetPAXEEnvID("env-1");
  r.SetIAMToken("Bearer a");
  r.SetIAMRefreshToken("r");
  r.SetAccount({"acc", "Acme", "o"});
  r.SetResourceGroup({"g", "Default", "", false, ""});
  r.SetLocale("de_DE");
  cf.SetAPIEndpoint("https://api.cf");
  cf.SetAPIVersion("2");
  cf.SetDopplerEndpoint("wss://doppler");
  cf.SetUAAToken("bearer u");
  cf.SetUAARefreshToken("ur");
  cf.SetOrganization({"o-1", "org", {}});
  cf.SetSpace({"s-1", "dev", true});
  // Checked before clearing, so that the false answers later on show a change.
  EXPECT_TRUE(cf.HasTargetedOrganization());
  EXPECT_TRUE(cf.HasTargetedSpace());

  r.ClearSession();
  // A new repository has to load both files, so the answers below show what ClearSession saved and
  // not only what it changed in memory.
  auto fresh = s.Open();
  EXPECT_EQ(fresh->IAMToken(), "");
  EXPECT_EQ(fresh->IAMRefreshToken(), "");
  EXPECT_EQ(fresh->CurrentAccount(), Account{});
  EXPECT_EQ(fresh->CurrentResourceGroup(), ResourceGroup{});
  EXPECT_EQ(fresh->APIEndpoint(), "https://cloud");  // targeting stays
  EXPECT_FALSE(fresh->CFConfig().IsLoggedIn());
  EXPECT_EQ(fresh->CFConfig().UAARefreshToken(), "");
  EXPECT_FALSE(fresh->CFConfig().HasTargetedOrganization());
  EXPECT_FALSE(fresh->CFConfig().HasTargetedSpace());

  r.UnsetAPI();
  // Opened again, since the earlier repository has already loaded its records and would go on
  // answering from memory.
  fresh = s.Open();
  EXPECT_EQ(fresh->APIEndpoint(), "");
  EXPECT_EQ(fresh->ConsoleEndpoint(), "");
  EXPECT_EQ(fresh->CloudName(), "");
  EXPECT_EQ(fresh->CloudType(), "");
  EXPECT_EQ(fresh->IAMEndpoint(), "");
  EXPECT_EQ(fresh->CurrentRegion(), Region{});
  EXPECT_FALSE(fresh->PAXETargeted());
  EXPECT_EQ(fresh->PAXEEnvID(), "");
  EXPECT_EQ(fresh->Locale(), "de_DE");  // settings stay
  EXPECT_EQ(fresh->CFConfig().APIEndpoint(), "");
  EXPECT_EQ(fresh->CFConfig().DopplerEndpoint(), "");
  EXPECT_TRUE(s.errors.empty());
}

// Several getters run on each bad file, yet the failure is reported once. The content must stay
// byte for byte, because writing the defaults over it would lose what the user could still repair
// by hand.
TEST(CoreConfig, BadMainFileGoesToHandlerOnceAndIsKept) {
  struct Case {
    const char* name;
    // The number 4294967296 is 2^32, past any 32-bit integer. The huge case is a string of 2 MiB,
    // 2 << 20 characters, that is never closed.
    std::string content;
  } cases[] = {
      {"empty", ""},
      {"truncated", R"({"APIEndpoint":"https://cl)"},
      {"not JSON", "APIEndpoint=https://cloud"},
      {"wrong type", R"({"APIEndpoint":"https://cloud","HTTPTimeout":"30"})"},
      {"fraction for an integer", R"({"HTTPTimeout":30.5})"},
      {"integer out of range", R"({"HTTPTimeout":4294967296})"},
      {"nested wrong type", R"({"ResourceGroup":{"Default":"yes"}})"},
      {"repos not a list", R"({"PluginRepos":{"Name":"x"}})"},
      {"not an object", R"("config")"},
      {"huge", "{\"Note\":\"" + std::string(2 << 20, 'x')},
  };
  for (const auto& c : cases) {
    // A new session for each case, so the error list starts empty and the count of one holds.
    Session s;
    WriteFile(s.mainPath, c.content);
    EXPECT_EQ(s.repo->Locale(), "") << c.name;  // a start's setting reads the file in full too
    EXPECT_EQ(s.repo->APIEndpoint(), "") << c.name;
    EXPECT_EQ(s.repo->HTTPTimeout(), 0) << c.name;
    // An ASSERT, because errors[0] is read next and must exist.
    ASSERT_EQ(s.errors.size(), 1u) << c.name;
    EXPECT_NE(s.errors[0].find(s.mainPath), std::string::npos) << s.errors[0];
    EXPECT_EQ(ReadFile(s.mainPath), c.content) << c.name;
  }
  Session s;
  WriteFile(s.mainPath, R"({"HTTPTimeout":"30"})");
  // Called only to cause the load. Comparing the whole list then checks the exact wording and that
  // there was one error.
  s.repo->IsLoggedIn();
  EXPECT_EQ(s.errors, std::vector<std::string>{"decode " + s.mainPath +
                                               ": key \"HTTPTimeout\" holds a string, expected a 32-bit integer"});
}

TEST(CoreConfig, UnreadableFileGoesToHandler) {
  if (testing::RunningAsRoot()) GTEST_SKIP() << "permission checks do not apply to root";
  Session s;
  WriteFile(s.mainPath, R"({"APIEndpoint":"https://cloud"})");
  ::chmod(s.mainPath.c_str(), 0);
  // A file that exists but cannot be read gives empty answers, and unlike an absent one it is not
  // replaced by defaults, as the last check shows.
  EXPECT_EQ(s.repo->APIEndpoint(), "");
  ::chmod(s.mainPath.c_str(), 0600);
  ASSERT_EQ(s.errors.size(), 1u);
  EXPECT_NE(s.errors[0].find("Permission denied"), std::string::npos);
  EXPECT_EQ(ReadFile(s.mainPath), R"({"APIEndpoint":"https://cloud"})");
}

TEST(CoreConfig, FailedSaveGoesToHandler) {
  Session s;
  // Loading while the folder is still there leaves the save as the only step that can fail later.
  EXPECT_EQ(s.repo->APIEndpoint(), "");  // loaded
  // With a plain file at the folder's path, nothing can be created beneath it. This stops root
  // too, which removing permissions would not.
  std::filesystem::remove_all(s.dir.path());
  WriteFile(s.dir.path(), "a file where the folder was");
  s.repo->SetAPIEndpoint("https://cloud");
  ASSERT_EQ(s.errors.size(), 1u);
  EXPECT_EQ(s.repo->APIEndpoint(), "https://cloud");  // the change stays in memory
  // Puts a folder back, so that the path names one again when the session's TempDir is destroyed.
  std::filesystem::remove(s.dir.path());
  std::filesystem::create_directory(s.dir.path());
}

// Counts loads, to show that many first operations at once load once.
class CountingPersistor : public DiskPersistor {
 public:
  using DiskPersistor::DiskPersistor;
  Status Load(DataInterface& data) override {
    ++loads;
    // Keeps the first load running long enough for the other threads to arrive during it; without
    // the pause it might be over before they start, and a missing guard would go unnoticed.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    return DiskPersistor::Load(data);
  }
  // Atomic, since without a guard several threads would raise it at once, and the count has to be
  // right in just that case.
  std::atomic<int> loads{0};
};

TEST(CoreConfig, ConcurrentFirstUseLoadsOnce) {
  TempDir dir;
  WriteFile(dir / "config.json", R"({"APIEndpoint":"https://cloud"})");
  auto main = std::make_shared<CountingPersistor>(dir / "config.json");
  auto repo = NewCoreConfigFromPersistor(std::make_shared<DiskPersistor>(dir / "cf.json"), main, nullptr);
  std::vector<std::thread> threads;
  std::atomic<int> right{0};
  for (int i = 0; i < 8; ++i) {
    threads.emplace_back([&, i] {
      // Odd threads begin with a setter and even ones with a getter, so either kind of call may be
      // the one that loads.
      if (i % 2) repo->SetTrace("true");
      // A thread that arrives during the load has to wait for it: an answer from the record before
      // it is filled would be empty, and the total would fall below 8.
      if (repo->APIEndpoint() == "https://cloud") ++right;
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(main->loads, 1);
  EXPECT_EQ(right, 8);
}

TEST(CoreConfig, NewCoreConfigUsesTheHostFolders) {
  TempDir dir;
  // Set before the repository is created, so that its paths lead into the temporary folder and not
  // to the real configuration of whoever runs the test.
  testing::ScopedEnv env{{"ZEFRACLOUD_CONFIG_HOME", dir.path()}};
  auto repo = NewCoreConfig(nullptr);
  // One call is enough to create both files, because the locale is saved to each.
  repo->SetLocale("ja_JP");
  EXPECT_EQ(json::parse(ReadFile(dir / "config.json"))["Locale"], "ja_JP");
  EXPECT_EQ(json::parse(ReadFile(dir / ".cf/config.json"))["Locale"], "ja_JP");
  // The side file can hold tokens, so the folder and the file made by the save are open to their
  // owner only.
  EXPECT_EQ(testing::FileMode(dir / ".cf"), 0700u);
  EXPECT_EQ(testing::FileMode(dir / ".cf/config.json"), 0600u);
}

}  // namespace
}  // namespace qn::sdk::config

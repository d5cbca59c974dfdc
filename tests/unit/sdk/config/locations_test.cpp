/*
 * Checks where the SDK looks for its settings: which of several environment variable names counts,
 * how the configuration folder and the files below it follow from the variables and from folders
 * that exist, and how a version is written as text. The tests work on the real process environment
 * through ScopedEnv and on real folders in a TempDir, so each expectation holds only within the
 * block whose variables it relies on.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "sdk/config/env.h"
#include "sdk/config/home_dir.h"
#include "sdk/config/paths.h"
#include "sdk/config/version.h"
#include "support/process.h"
#include "unit/sdk/config/config_fixtures.h"

namespace qn::sdk::config {
namespace {

using testing::ScopedEnv;

TEST(Env, FirstNonEmptyNameWins) {
  {
    ScopedEnv env{{"ZEFRACLOUD_TRACE", "true"}, {"TESMOR_TRACE", "/tmp/t"}};
    EXPECT_EQ(EnvTrace.Get(), "true");
  }
  {  // a variable set to "" counts as unset
    ScopedEnv env{{"ZEFRACLOUD_TRACE", ""}, {"TESMOR_TRACE", "/tmp/t"}};
    EXPECT_EQ(EnvTrace.Get(), "/tmp/t");
  }
  {
    ScopedEnv env{{"ZEFRACLOUD_TRACE", std::nullopt}, {"TESMOR_TRACE", std::nullopt}};
    EXPECT_EQ(EnvTrace.Get(), "");
  }
}

TEST(Env, SetWritesEveryName) {
  ScopedEnv env{{"ZEFRACLOUD_COLOR", std::nullopt}, {"TESMOR_COLOR", std::nullopt}};
  ASSERT_TRUE(EnvColor.Set("false"));
  // Read with std::getenv rather than Get, because Get would be satisfied by the first name alone.
  EXPECT_STREQ(std::getenv("ZEFRACLOUD_COLOR"), "false");
  EXPECT_STREQ(std::getenv("TESMOR_COLOR"), "false");
  // A name that the system refuses stops the walk with an error.
  Env bad{{"BAD=NAME", "QN_NOT_REACHED"}};
  EXPECT_FALSE(bad.Set("x"));
  EXPECT_EQ(std::getenv("QN_NOT_REACHED"), nullptr);
}

TEST(Paths, ConfigDirRules) {
  qn::testing::TempDir home;
  // The empty first home variable is passed over, so the temporary folder named by the second one
  // becomes the home.
  ScopedEnv env{{"ZEFRACLOUD_CONFIG_HOME", std::nullopt}, {"ZEFRACLOUD_HOME", ""}, {"TESMOR_HOME", home.path()}};

  // Neither folder exists: the older name, although it does not exist.
  EXPECT_EQ(ConfigDir(), home / ".tesmor");
  ::mkdir((home / ".tesmor").c_str(), 0700);
  EXPECT_EQ(ConfigDir(), home / ".tesmor");
  // Once the newer folder exists it wins, with no caching in between.
  ::mkdir((home / ".zefracloud").c_str(), 0700);
  EXPECT_EQ(ConfigDir(), home / ".zefracloud");
  EXPECT_EQ(ConfigFilePath(), home / ".zefracloud/config.json");
  EXPECT_EQ(PluginRepoDir(), home / ".zefracloud/plugins");
  EXPECT_EQ(PluginDir("qn"), home / ".zefracloud/plugins/qn");
  EXPECT_EQ(CFConfigDir(), home / ".zefracloud/.cf");
  EXPECT_EQ(CFConfigFilePath(), home / ".zefracloud/.cf/config.json");

  {  // The folder variable is taken as it is; the file paths are cleaned.
    // This variable outranks the lookup by existing folders: .zefracloud is present by now and is
    // still not used.
    ScopedEnv dir{{"ZEFRACLOUD_CONFIG_HOME", "cfg//./sub/"}};
    EXPECT_EQ(ConfigDir(), "cfg//./sub/");
    // Joining gives "cfg//./sub/" plus the file name; cleaning drops the doubled slash and the
    // ".", and the path stays relative.
    EXPECT_EQ(ConfigFilePath(), "cfg/sub/config.json");
    EXPECT_EQ(CFConfigFilePath(), "cfg/sub/.cf/config.json");
  }
}

TEST(Paths, HomeFolderFromHomeThenPasswordDatabase) {
  {
    ScopedEnv env{{"HOME", "/home/someone"}, {"HOMEDRIVE", "C:"}, {"USERPROFILE", "/elsewhere"}};
    EXPECT_EQ(UserHomeDir(), "/home/someone");
  }
  ScopedEnv env{{"HOME", std::nullopt}};
  EXPECT_FALSE(UserHomeDir().empty());  // the account's entry
  ScopedEnv noHome{{"ZEFRACLOUD_HOME", std::nullopt}, {"TESMOR_HOME", std::nullopt},
                   {"ZEFRACLOUD_CONFIG_HOME", std::nullopt}};
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(ConfigDir().rfind(UserHomeDir(), 0), 0u);
}

TEST(Paths, CleanPath) {
  // clang-format off
  struct Case {
    const char* in;
    const char* want;
  } cases[] = {
      {"", "."},           {"a//b", "a/b"},     {"./a/./b/", "a/b"}, {"a/../b", "b"},
      {"../a", "../a"},    {"a/../../b", "../b"}, {"/../a", "/a"},   {"/", "/"},
      {"/a/b/..", "/a"},   {"a/..", "."},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(CleanPath(c.in), c.want) << c.in;
  // An empty folder adds no slash; "/.tesmor" would point at the root instead.
  EXPECT_EQ(JoinPath("", ".tesmor"), ".tesmor");
}

TEST(Paths, FileExists) {
  qn::testing::TempDir dir;
  EXPECT_TRUE(FileExists(dir.path()));
  EXPECT_FALSE(FileExists(dir / "missing"));
  EXPECT_FALSE(FileExists(""));
}

TEST(Version, StoredZeroIsEmptyWhereTheMetadataWritesIt) {
  // Only StoredVersion turns zero into an empty text; String keeps "0.0.0".
  EXPECT_EQ(StoredVersion(VersionType{0, 0, 0}), "");
  EXPECT_EQ((VersionType{0, 0, 0}).String(), "0.0.0");
  EXPECT_EQ(StoredVersion(kSDKVersion), "0.3.0");
  EXPECT_EQ(StoredVersion(VersionType{1, 12, -3}), "1.12.-3");
}

}  // namespace
}  // namespace qn::sdk::config

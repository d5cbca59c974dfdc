// A process that dies while it saves the session must leave a session file
// that holds either the old or the new content, never a mix or a stump.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "sdk/config/core_config.h"
#include "sdk/config/disk_persistor.h"
#include "sdk/config/qr_config_data.h"
#include "support/process.h"

namespace qn::sdk::config {
namespace {

using qn::testing::ReadFile;
using qn::testing::TempDir;
using qn::testing::WriteFile;

// Saves the session over and over, alternating between two tokens, with a
// large unknown key that every token save carries along. Never returns.
[[noreturn]] void SaveForever(const std::string& path, int readyFd) {
  auto repo = NewCoreConfigFromPersistor(std::make_shared<DiskPersistor>(path + ".cf"),
                                         std::make_shared<DiskPersistor>(path), [](const Error&) { ::_exit(3); });
  repo->IAMToken();  // load first, then tell the parent the saves begin
  char ready = 1;
  if (::write(readyFd, &ready, 1) != 1) ::_exit(4);
  for (unsigned i = 0;; ++i) repo->SetIAMToken(i % 2 ? "Bearer new" : "Bearer old");
}

TEST(SessionCrash, KilledWriterLeavesOldOrNewSession) {
  TempDir dir;
  const std::string path = dir / "config.json";
  const std::string padding(1 << 20, 'p');  // makes each write take a while
  WriteFile(path, R"({"IAMToken":"Bearer old","SDKVersion":"0.2.0","Padding":")" + padding + "\"}");

  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delayMicros(0, 40000);
  int sawOld = 0, sawNew = 0;
  for (int round = 0; round < 30; ++round) {
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(pipeFds[0]);
      SaveForever(path, pipeFds[1]);
    }
    ::close(pipeFds[1]);
    char ready = 0;
    ASSERT_EQ(::read(pipeFds[0], &ready, 1), 1) << "the writer did not start";
    ::close(pipeFds[0]);
    ::usleep(static_cast<useconds_t>(delayMicros(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself with status " << WEXITSTATUS(status);

    QRConfigData session;
    auto decoded = DecodeQRConfig(ReadFile(path), session);
    ASSERT_TRUE(decoded) << "round " << round << ": " << decoded.error().Text();
    ASSERT_TRUE(session.IAMToken == "Bearer old" || session.IAMToken == "Bearer new") << session.IAMToken;
    (session.IAMToken == "Bearer old" ? sawOld : sawNew)++;
    ASSERT_EQ(session.raw["Padding"], padding);
    ASSERT_EQ(session.SDKVersion, "0.2.0");
  }
  // Both outcomes happened, so the kills did land between and during saves.
  EXPECT_GT(sawOld, 0);
  EXPECT_GT(sawNew, 0);

  // The killed writers' temporary files (which hold the session) are gone
  // after the next save.
  auto repo = NewCoreConfigFromPersistor(std::make_shared<DiskPersistor>(path + ".cf"),
                                         std::make_shared<DiskPersistor>(path), [](const Error&) {});
  repo->SetIAMToken("Bearer last");
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
  }
}

// Only our own temporary files that no live writer holds are removed: not a
// file that a writer is filling right now, nor anything of another name.
TEST(SessionCrash, SaveRemovesOnlyAbandonedTemporaryFiles) {
  TempDir dir;
  const std::string path = dir / "config.json";
  WriteFile(path, R"({"IAMToken":"Bearer old"})");
  const std::string abandoned = dir / ".config.json.tmp-a1B2c3";
  const std::string in_use = dir / ".config.json.tmp-Zz9999";
  const std::vector<std::string> kept = {in_use, dir / "config.json.tmp-123-456", dir / ".config.json.tmp-toolong1",
                                         dir / ".other.json.tmp-a1B2c3"};
  WriteFile(abandoned, "{\"IAMRefreshToken\":\"live\"}");
  for (const auto& name : kept) WriteFile(name, "{}");
  int writer = ::open(in_use.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(::flock(writer, LOCK_EX), 0);

  auto repo = NewCoreConfigFromPersistor(std::make_shared<DiskPersistor>(path + ".cf"),
                                         std::make_shared<DiskPersistor>(path), [](const Error& e) { FAIL() << e.Text(); });
  repo->SetIAMToken("Bearer new");
  ::close(writer);

  EXPECT_FALSE(std::filesystem::exists(abandoned));
  for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(name)) << name;
}

}  // namespace
}  // namespace qn::sdk::config

// The plugin against a real host session: the host stand-in logs in to the
// sandbox, then the plugin's context and API client (in this process) or
// qn-cli (as a process) use that session.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <set>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>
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
  sdk::Status Read(sdk::http::Response& response) override {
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

std::set<std::string> KeysOf(const json& object) {
  std::set<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.insert(key);
  return keys;
}

// Files in `folder` left by saves: the temporary files of the session file.
std::vector<std::string> TemporaryFiles(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename();
    if (name.find(".tmp-") != std::string::npos) found.push_back(name);
  }
  return found;
}

// Waits until some process holds the renewal lock beside `config_file`, or
// until `run` has finished without taking it long enough to be seen.
void AwaitRenewalInFlight(const std::string& config_file, const std::future<ProcessResult>& run) {
  int fd = ::open((config_file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  while (run.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready) {
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) break;  // held by the renewing run
    ::flock(fd, LOCK_UN);
  }
  ::close(fd);
}

// Runs at once after the access token expired, round after round: the
// refresh token is single-use, so only one run per round may spend it and
// the others must take the token it stored. On a file system without locks
// (flock answers ENOLCK, played by a preloaded library) the others find
// out only when their own renewal is refused, and still take that token.
TEST(SessionRenewal, ParallelRunsAcrossExpiryAllSucceed) {
  struct Case {
    const char* name;
    int rounds, runs;
    bool without_locks;
  } cases[] = {{"with locks", 10, 16, false}, {"without locks", 3, 8, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SandboxFixture fixture;
    fixture.Login();
    const std::string config_file = fixture.config_dir() + "/config.json";
    json first = json::parse(ReadFile(config_file));
    ProcessOptions options = fixture.QnCliOptions();
    if (c.without_locks) {
      options.env["LD_PRELOAD"] = BinPath("qn_no_flock.so");
      options.env["ASAN_OPTIONS"] = "verify_asan_link_order=0";
    }
    int failures = 0;
    for (int round = 0; round < c.rounds; ++round) {
      ASSERT_EQ(fixture.Control("/_sandbox/expire-tokens"), 204);
      std::vector<std::future<ProcessResult>> runs;
      for (int i = 0; i < c.runs; ++i) {
        runs.push_back(std::async(std::launch::async,
                                  [&options] { return RunProcess(BinPath("qn-cli"), {"gateways"}, options); }));
      }
      for (auto& run : runs) {
        ProcessResult result = run.get();
        if (result.status != 0) {
          ++failures;
          ADD_FAILURE() << "round " << round << ": " << result.out << result.err;
        }
      }
      json session = json::parse(ReadFile(config_file));  // still whole JSON
      EXPECT_EQ(KeysOf(session), KeysOf(first));
      EXPECT_EQ(session["Account"], first["Account"]);
      EXPECT_NE(session["IAMRefreshToken"], "");
    }
    EXPECT_EQ(failures, 0) << "of " << c.rounds * c.runs << " runs";
    EXPECT_EQ(TemporaryFiles(fixture.config_dir()), std::vector<std::string>());
  }
}

// The host changes the session while a renewal waits for the identity
// service: a logout stays a logout, a setting stays set.
TEST(SessionRenewal, HostChangesDuringARenewalAreKept) {
  SandboxFixture fixture;
  fixture.Login();
  const std::string config_file = fixture.config_dir() + "/config.json";
  tools::sandbox::FaultRule slow_renewal;
  slow_renewal.path = "/identity/token";
  slow_renewal.delay = std::chrono::milliseconds(1500);
  slow_renewal.count = -1;
  fixture.sandbox().faults().Add(slow_renewal);

  struct Case {
    std::vector<std::string> host_command;
    int status;
    bool logged_in_after;
  } cases[] = {
      {{"config", "--color", "true"}, 0, true},
      {{"logout"}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.host_command[0]);
    if (c.logged_in_after) {
      ASSERT_EQ(fixture.Host({"config", "--color", "false"}).status, 0);
    }
    json before = json::parse(ReadFile(config_file));
    ASSERT_EQ(fixture.Control("/_sandbox/expire-tokens"), 204);
    auto run = std::async(std::launch::async, [&fixture] { return fixture.QnCli({"gateways"}); });
    AwaitRenewalInFlight(config_file, run);
    ProcessResult host = fixture.Host(c.host_command);
    ASSERT_EQ(host.status, 0) << host.out << host.err;
    ProcessResult result = run.get();
    EXPECT_EQ(result.status, c.status) << result.out << result.err;

    json after = json::parse(ReadFile(config_file));
    if (c.logged_in_after) {
      EXPECT_EQ(after["ColorEnabled"], "true");
      EXPECT_NE(after["IAMToken"], before["IAMToken"]);
      EXPECT_NE(after["IAMRefreshToken"], before["IAMRefreshToken"]);
    } else {
      EXPECT_NE(result.out.find("Your login state has expired. Use 'zefracloud login' to log in again"),
                std::string::npos)
          << result.out;
      EXPECT_EQ(after["IAMToken"], "");
      EXPECT_EQ(after["IAMRefreshToken"], "");
    }
  }
}

// Ctrl-C while the identity service renews: the refresh token is spent by
// then, so the run ends only once the new tokens are saved (with the
// signal's status; a second signal changes nothing), and the next run
// finds the session fine.
TEST(SessionRenewal, SignalDuringARenewalWaitsForTheSave) {
  SandboxFixture fixture;
  fixture.Login();
  const std::string config_file = fixture.config_dir() + "/config.json";
  tools::sandbox::FaultRule slow_renewal;
  slow_renewal.path = "/identity/token";
  slow_renewal.delay = std::chrono::milliseconds(1500);
  fixture.sandbox().faults().Add(slow_renewal);
  const json before = json::parse(ReadFile(config_file));
  ASSERT_EQ(fixture.Control("/_sandbox/expire-tokens"), 204);

  ProcessOptions options = fixture.QnCliOptions();
  std::thread signaller;
  options.on_start = [&](int pid) {
    signaller = std::thread([&fixture, pid] {
      // The refresh request has reached the identity service once its
      // delay was taken.
      for (int i = 0; i < 2000 && !fixture.sandbox().faults().Empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      ::kill(pid, SIGINT);
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      ::kill(pid, SIGTERM);
    });
  };
  ProcessResult interrupted = RunProcess(BinPath("qn-cli"), {"gateways"}, options);
  signaller.join();
  EXPECT_EQ(interrupted.status, 128 + SIGINT) << interrupted.out << interrupted.err;
  const json after = json::parse(ReadFile(config_file));
  EXPECT_NE(after["IAMRefreshToken"], before["IAMRefreshToken"]);

  ProcessResult next = fixture.QnCli({"gateways"});
  EXPECT_EQ(next.status, 0) << next.out << next.err;
}

// A folder where the renewed session cannot be saved is found out before
// the single-use refresh token is spent; once it is writable again, the
// same session renews.
TEST(SessionRenewal, UnwritableFolderIsReportedBeforeTheRefreshTokenIsSpent) {
  SandboxFixture fixture;
  fixture.Login();
  ProcessOptions options = fixture.QnCliOptions();
  if (::geteuid() == 0) {
    // Folder permissions do not bind root: run qn-cli as an ordinary user.
    constexpr unsigned kNobody = 65534;
    options.user_id = kNobody;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(fixture.path(""))) {
      ASSERT_EQ(::chown(entry.path().c_str(), kNobody, kNobody), 0);
    }
    ASSERT_EQ(::chown(fixture.path("").c_str(), kNobody, kNobody), 0);
  }
  ASSERT_EQ(fixture.Control("/_sandbox/expire-tokens"), 204);
  const std::string lock_file = fixture.config_dir() + "/config.json.lock";
  struct {
    bool lock_file_exists;
    std::string cause;
  } cases[] = {
      {false, "create the lock file " + lock_file + ": Permission denied"},
      {true, "create a temporary file in " + fixture.config_dir() + ": Permission denied"},
  };
  for (const auto& c : cases) {
    if (c.lock_file_exists) {
      WriteFile(lock_file, "");
      if (options.user_id) {
        ASSERT_EQ(::chown(lock_file.c_str(), *options.user_id, *options.user_id), 0);
      }
    }
    ASSERT_EQ(::chmod(fixture.config_dir().c_str(), 0500), 0);
    ProcessResult refused = RunProcess(BinPath("qn-cli"), {"gateways"}, options);
    ASSERT_EQ(::chmod(fixture.config_dir().c_str(), 0700), 0);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("Unable to refresh auth token: " + c.cause), std::string::npos) << refused.out;
  }

  ProcessResult renewed = RunProcess(BinPath("qn-cli"), {"gateways"}, options);
  EXPECT_EQ(renewed.status, 0) << renewed.out << renewed.err;
}

// The disk space of the renewed session is taken before the single-use
// refresh token is spent: a disk that cannot take it (played by a file size
// limit below the session file's size) stops the renewal with its cause,
// and once there is room the same session renews.
TEST(SessionRenewal, NoRoomForTheSessionIsFoundBeforeTheRefreshTokenIsSpent) {
  SandboxFixture fixture;
  fixture.Login();
  const std::string config_file = fixture.config_dir() + "/config.json";
  const json before = json::parse(ReadFile(config_file));
  ASSERT_EQ(fixture.Control("/_sandbox/expire-tokens"), 204);

  ProcessOptions full = fixture.QnCliOptions();
  full.file_size_limit = static_cast<long>(std::filesystem::file_size(config_file)) - 1;
  ProcessResult refused = RunProcess(BinPath("qn-cli"), {"gateways"}, full);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.out.find("FAILED\n"), std::string::npos) << refused.out << refused.err;
  EXPECT_NE(refused.out.find("Unable to refresh auth token: reserve room for " + config_file + ": File too large"),
            std::string::npos)
      << refused.out << refused.err;
  EXPECT_EQ(json::parse(ReadFile(config_file)), before);
  EXPECT_EQ(TemporaryFiles(fixture.config_dir()), std::vector<std::string>());

  ProcessResult renewed = fixture.QnCli({"gateways"});
  EXPECT_EQ(renewed.status, 0) << renewed.out << renewed.err;
  EXPECT_NE(json::parse(ReadFile(config_file))["IAMRefreshToken"], before["IAMRefreshToken"]);
}

// A renewal that holds the lock and never ends (a command stopped with
// Ctrl-Z) makes the others wait as long as a request may take, then fail
// naming the lock file; it never hangs them.
TEST(SessionRenewal, AStoppedRenewalHoldsUpOthersOnlyForTheRequestTimeLimit) {
  SandboxFixture fixture;
  fixture.Login();
  const std::string lock_file = fixture.config_dir() + "/config.json.lock";
  int held = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  ASSERT_EQ(fixture.Control("/_sandbox/expire-tokens"), 204);

  ProcessOptions options = fixture.QnCliOptions();
  options.env["ZEFRACLOUD_HTTP_TIMEOUT"] = "1";
  ProcessResult waited = RunProcess(BinPath("qn-cli"), {"gateways"}, options);
  ::close(held);
  EXPECT_EQ(waited.status, 1);
  EXPECT_NE(waited.out.find("Unable to refresh auth token: lock " + lock_file +
                            ": still held by another process after a wait of 1 s"),
            std::string::npos)
      << waited.out << waited.err;

  // Once the lock is free the renewal goes through (with the default time
  // limit: one second is too short for a renewal and a list on a busy machine).
  ProcessResult renewed = RunProcess(BinPath("qn-cli"), {"gateways"}, fixture.QnCliOptions());
  EXPECT_EQ(renewed.status, 0) << renewed.out << renewed.err;
}

// On a file system without locks (flock answers ENOLCK, played by a
// preloaded library) the session still renews, unlocked.
TEST(SessionRenewal, FileSystemWithoutLocksStillRenews) {
  SandboxFixture fixture;
  fixture.Login();
  const std::string config_file = fixture.config_dir() + "/config.json";
  const json before = json::parse(ReadFile(config_file));
  ASSERT_EQ(fixture.Control("/_sandbox/expire-tokens"), 204);

  ProcessOptions options = fixture.QnCliOptions();
  options.env["LD_PRELOAD"] = BinPath("qn_no_flock.so");
  // A sanitized build wants its runtime loaded first; the preloaded library is.
  options.env["ASAN_OPTIONS"] = "verify_asan_link_order=0";
  ProcessResult renewed = RunProcess(BinPath("qn-cli"), {"gateways"}, options);
  EXPECT_EQ(renewed.status, 0) << renewed.out << renewed.err;
  const json after = json::parse(ReadFile(config_file));
  EXPECT_NE(after["IAMToken"], before["IAMToken"]);
  EXPECT_NE(after["IAMRefreshToken"], before["IAMRefreshToken"]);
}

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
            "\nYour login state has expired. Use 'zefracloud login' to log in again, then try again.\n");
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

// Host files that cannot be session files are refused at once, and the
// refusal quotes nothing of what the file holds.
TEST(QnCliSession, BadSessionFilesAreRefusedClearly) {
  SandboxFixture fixture;
  fixture.Login();
  const std::string config_file = fixture.config_dir() + "/config.json";
  const std::string session = ReadFile(config_file);
  const std::string refresh_token = json::parse(session)["IAMRefreshToken"];
  const size_t cut = session.find(refresh_token) + refresh_token.size() / 2;

  // clang-format off
  struct {
    const char* name;
    std::function<void()> make;
    std::string reason;
  } cases[] = {
      {"named pipe", [&] { std::filesystem::remove(config_file); ASSERT_EQ(::mkfifo(config_file.c_str(), 0600), 0); },
       "it is a named pipe, not a regular file"},
      {"cut inside the refresh token", [&] { std::filesystem::remove(config_file); WriteFile(config_file, session.substr(0, cut)); },
       "not valid JSON"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.make();
    ProcessResult result = fixture.QnCli({"gateways"});
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(result.err.starts_with("configuration error: ")) << result.err;
    EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
    EXPECT_EQ(result.err.find(refresh_token.substr(0, 8)), std::string::npos) << result.err;
  }
}

}  // namespace
}  // namespace qn::testing

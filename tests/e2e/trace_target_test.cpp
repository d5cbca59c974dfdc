// Where qn-cli writes its trace when the setting names a path: only to what
// is the user's own. Another user's file, named pipe or link planted at the
// path (in a shared sticky folder in particular), or met on the way to it,
// is refused and the trace goes to the error output; so is a target swapped
// between its check and its open; a named pipe nobody reads fails at once.
// A trace sent to the program's own output shares that output's file.
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "support/sandbox_fixture.h"

namespace qn::testing {
namespace {

constexpr unsigned kTracePlantingUser = 65534;  // nobody

// Reads whatever is waiting in a pipe opened without blocking.
std::string DrainTracePipe(int fd) {
  std::string got;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) got.append(buffer, static_cast<size_t>(n));
  return got;
}

TEST(TraceTarget, OnlyTheUsersOwnTargetsReceiveTheTrace) {
  if (::geteuid() != 0) GTEST_SKIP() << "planting files as a second user needs the tests to run as root";
  SandboxFixture fixture;
  fixture.Login();
  TempDir dir;
  const std::string shared = dir / "shared";
  ASSERT_EQ(::mkdir(shared.c_str(), 0777), 0);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  const std::string path = shared + "/qn-trace.log";
  const std::string own_file = dir / "own.log";
  const std::string planted = shared + "/planted";  // another user's link, or a swap's stand-in
  int reader = -1;  // a reader on a planted pipe, so that a trace sent there would arrive

  auto plant_their_link = [&](const std::string& target) {
    EXPECT_EQ(::symlink(target.c_str(), planted.c_str()), 0);
    EXPECT_EQ(::lchown(planted.c_str(), kTracePlantingUser, kTracePlantingUser), 0);
  };
  // Swapped over the path when the program opens it, after its check.
  const std::map<std::string, std::string> swap = {{"LD_PRELOAD", BinPath("qn_swap_on_open.so")},
                                                   {"ASAN_OPTIONS", "verify_asan_link_order=0"},
                                                   {"QN_SWAP_NAME", "qn-trace.log"},
                                                   {"QN_SWAP_FROM", planted},
                                                   {"QN_SWAP_TO", path}};
  const std::string victim = dir / "victim";  // of the user, readable by others

  struct Case {
    const char* name;
    std::function<std::string()> plant;  // makes the target; returns the trace setting
    std::string refusal;                 // empty: the trace is written there
    std::map<std::string, std::string> env = {};
  } cases[] = {
      {"another user's named pipe",
       [&] {
         EXPECT_EQ(::mkfifo(path.c_str(), 0666), 0);
         EXPECT_EQ(::chown(path.c_str(), kTracePlantingUser, kTracePlantingUser), 0);
         reader = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
         return path;
       },
       "the named pipe belongs to another user"},
      {"another user's file",
       [&] {
         WriteFile(path, "theirs\n");
         EXPECT_EQ(::chmod(path.c_str(), 0600), 0);
         EXPECT_EQ(::chown(path.c_str(), kTracePlantingUser, kTracePlantingUser), 0);
         return path;
       },
       "the file belongs to another user"},
      {"another user's link to a file of ours",
       [&] {
         EXPECT_EQ(::symlink(own_file.c_str(), path.c_str()), 0);
         EXPECT_EQ(::lchown(path.c_str(), kTracePlantingUser, kTracePlantingUser), 0);
         return path;
       },
       "a symbolic link of another user is not followed"},
      {"our own link to another user's link",
       [&] {
         plant_their_link(own_file);
         EXPECT_EQ(::symlink(planted.c_str(), path.c_str()), 0);
         return path;
       },
       "a symbolic link of another user is not followed (" + planted + ")"},
      {"another user's link to a folder on the way",
       [&] {
         plant_their_link(dir.path());
         return planted + "/own.log";
       },
       "a symbolic link of another user is not followed (" + planted + ")"},
      {"our file swapped for another user's link to our file after the check",
       [&] {
         WriteFile(path, "");
         plant_their_link(victim);
         return path;
       },
       "a symbolic link is not followed", swap},
      {"our file swapped for another name of another file after the check",
       [&] {
         WriteFile(path, "");
         EXPECT_EQ(::link(victim.c_str(), planted.c_str()), 0);
         return path;
       },
       "it was replaced while it was being opened", swap},
      {"our own socket: the system's error",
       [&] {
         int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
         EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         ::close(fd);
         return path;
       },
       "No such device or address"},
      {"our own named pipe that nobody reads",
       [&] {
         EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
         return path;
       },
       "nobody reads the named pipe"},
      {"our own link",
       [&] {
         EXPECT_EQ(::symlink(own_file.c_str(), path.c_str()), 0);
         return path;
       },
       ""},
      {"the standard output", [] { return std::string("/dev/stdout"); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::unlink(path.c_str());
    ::unlink(own_file.c_str());
    ::unlink(planted.c_str());
    WriteFile(victim, "theirs\n");
    ASSERT_EQ(::chmod(victim.c_str(), 0644), 0);
    const std::string setting = c.plant();
    ProcessOptions options = fixture.QnCliOptions();
    options.env["ZEFRACLOUD_TRACE"] = setting;
    for (const auto& [name, value] : c.env) options.env[name] = value;
    ProcessResult result = RunProcess(BinPath("qn-cli"), {"gateways"}, options);
    EXPECT_EQ(result.status, 0) << result.out << result.err;
    if (c.refusal.empty()) {
      EXPECT_EQ(result.err.find("An error occurred when creating log file"), std::string::npos) << result.err;
      const std::string trace = setting == "/dev/stdout" ? result.out : ReadFile(own_file);
      EXPECT_NE(trace.find("REQUEST:"), std::string::npos) << trace;
      continue;
    }
    EXPECT_NE(result.err.find("An error occurred when creating log file '" + setting + "':\nopen " + setting + ": " +
                              c.refusal + "\n"),
              std::string::npos)
        << result.err;
    EXPECT_NE(result.err.find("REQUEST:"), std::string::npos) << "the trace goes on to the error output";
    EXPECT_EQ(::access(own_file.c_str(), F_OK), -1) << "nothing is created through the link";
    if (reader >= 0) {
      EXPECT_EQ(DrainTracePipe(reader), "");
      ::close(reader);
      reader = -1;
    }
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
      EXPECT_EQ(ReadFile(path), "theirs\n");
    }
    EXPECT_EQ(ReadFile(victim), "theirs\n");
    ASSERT_EQ(::stat(victim.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0644u) << "the mode of a file is never changed";
  }
}

// The program's own output, redirected to a file, by any of its names: the
// trace is written through the output's descriptor, so the two share one
// file offset and neither overwrites the other.
TEST(TraceTarget, ATraceToTheProgramsOwnOutputSharesItsFile) {
  SandboxFixture fixture;
  fixture.Login();
  TempDir dir;
  const std::string out = dir / "out.txt";
  for (const std::string& setting : {std::string("/dev/stdout"), std::string("/proc/self/fd/1"), out}) {
    SCOPED_TRACE(setting);
    WriteFile(out, "");
    ProcessOptions options = fixture.QnCliOptions();
    options.env["ZEFRACLOUD_TRACE"] = setting;
    options.stdout_file = out;
    ProcessResult result = RunProcess(BinPath("qn-cli"), {"gateways"}, options);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const std::string written = ReadFile(out);
    size_t progress = written.find("Listing Gateways"), request = written.find("REQUEST:"),
           response = written.find("RESPONSE:"), ok = written.find("OK\n");
    EXPECT_NE(request, std::string::npos) << written;
    EXPECT_LT(progress, request) << written;
    EXPECT_LT(request, response) << written;
    EXPECT_LT(response, ok) << written;
    EXPECT_EQ(written.back(), '\n') << written;
  }
}

}  // namespace
}  // namespace qn::testing

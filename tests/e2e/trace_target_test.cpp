// Where qn-cli writes its trace when the setting names a path: only to what
// is the user's own. Another user's file, named pipe or link planted at the
// path (in a shared sticky folder in particular) is refused and the trace
// goes to the error output; a named pipe nobody reads fails at once.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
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
  int reader = -1;  // a reader on a planted pipe, so that a trace sent there would arrive

  struct Case {
    const char* name;
    std::function<std::string()> plant;  // makes the target; returns the trace setting
    std::string refusal;                 // empty: the trace is written there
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
    const std::string setting = c.plant();
    ProcessOptions options = fixture.QnCliOptions();
    options.env["ZEFRACLOUD_TRACE"] = setting;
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
  }
}

}  // namespace
}  // namespace qn::testing

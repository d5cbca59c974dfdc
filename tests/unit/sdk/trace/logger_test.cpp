#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "sdk/trace/printer.h"
#include "support/process.h"

namespace qn::sdk::trace {
namespace {

using qn::testing::ReadFile;
using qn::testing::TempDir;

// Runs `body` with the error output sent to a file and returns what it wrote.
template <class F>
std::string CaptureStderr(F body) {
  TempDir dir;
  int saved = ::dup(STDERR_FILENO);
  int file = ::open((dir / "stderr").c_str(), O_WRONLY | O_CREAT, 0600);
  ::dup2(file, STDERR_FILENO);
  body();
  ::dup2(saved, STDERR_FILENO);
  ::close(file);
  ::close(saved);
  return ReadFile(dir / "stderr");
}

TEST(NewLoggerTest, SettingChoosesWhereTracesGo) {
  EXPECT_NE(dynamic_cast<NullLogger*>(NewLogger("").get()), nullptr);
  EXPECT_NE(dynamic_cast<NullLogger*>(NewLogger("FaLsE").get()), nullptr);
  std::string err = CaptureStderr([] { NewLogger("TRUE")->Print("to the error output"); });
  EXPECT_EQ(err, "to the error output\n");
}

TEST(NewLoggerTest, FilePathKeepsItsCaseIsCreatedOwnerOnlyAndAppendedTo) {
  TempDir dir;
  std::string path = dir / "Trace.LOG";
  NewLogger(path)->Println("first");
  NewLogger(path)->Printf("second %d", 2);
  EXPECT_EQ(ReadFile(path), "first\nsecond 2\n");
  struct stat info{};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(NewLoggerTest, UnopenableFileFallsBackToErrorOutputWithMessage) {
  TempDir dir;
  std::string path = dir / "missing/trace.log";
  std::string err = CaptureStderr([&] { NewFileLogger(path)->Print("still traced"); });
  EXPECT_EQ(err, "An error occurred when creating log file '" + path + "':\nopen " + path +
                     ": No such file or directory\n\nstill traced\n");
}

TEST(LinePrinterTest, JoinsValuesAsPrintAndPrintlnDo) {
  TempDir dir;
  auto printer = NewFileLogger(dir / "t");
  printer->Print("a", 1, 2, "b", "c");  // spaces only between two non-strings
  printer->Println("a", 1, "b");        // spaces between all
  printer->Print("ends with newline\n");
  printer->Print("");
  EXPECT_TRUE(printer->Close());
  EXPECT_EQ(ReadFile(dir / "t"), "a1 2bc\na 1 b\nends with newline\n\n");
}

TEST(SanitizeTest, MasksCredentialsWithTheirQuirks) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  } cases[] = {
      {"header values; the carriage return goes with them; lower-case stays",
       "Authorization: Bearer abc\r\nX-Auth-Refresh-Token: r\r\nauthorization: keep\r\nAccept: */*\r\n",
       "Authorization: [PRIVATE DATA HIDDEN]\nX-Auth-Refresh-Token: [PRIVATE DATA HIDDEN]\nauthorization: "
       "keep\r\nAccept: */*\r\n"},
      {"grant_type=refresh_token keeps its value", "grant_type=refresh_token&refresh_token=RT&scope=x",
       "grant_type=refresh_token&refresh_token=[PRIVATE DATA HIDDEN]&scope=x"},
      {"parameter names in any case, passcode too", "PassWord=p&Passcode=c&x=1",
       "PassWord=[PRIVATE DATA HIDDEN]&Passcode=[PRIVATE DATA HIDDEN]&x=1"},
      {"a last apikey masks to the end of the text", "GET /v1?a=1&apikey=K HTTP/1.1\r\nHost: h\r\n\r\nbody",
       "GET /v1?a=1&apikey=[PRIVATE DATA HIDDEN]"},
      {"JSON string members; an underscore after the word keeps the member",
       R"({"access_token": "A","expires_in":3600,"refresh_token_expiration":5,"ApiKey":"k"})",
       R"({"access_token":"[PRIVATE DATA HIDDEN]","expires_in":3600,"refresh_token_expiration":5,"ApiKey":"[PRIVATE DATA HIDDEN]"})"},
      {"nothing to mask", "GET / HTTP/1.1\r\nHost: h\r\n\r\n", "GET / HTTP/1.1\r\nHost: h\r\n\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Sanitize(c.in), c.out) << c.name;
}

}  // namespace
}  // namespace qn::sdk::trace

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "sdk/trace/printer.h"
#include "sdk/trace/sanitize.h"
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

TEST(NewLoggerTest, TheUsersOwnLinkIsFollowedAndAnExistingFileKeepsItsMode) {
  TempDir dir;
  std::string target = dir / "elsewhere";
  std::string link = dir / "trace.log";
  ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);
  std::string err = CaptureStderr([&] { NewFileLogger(link)->Print("traced"); });
  EXPECT_EQ(err, "");
  EXPECT_EQ(ReadFile(target), "traced\n");

  std::string shared = dir / "shared.log";
  int fd = ::open(shared.c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_EQ(::write(fd, "old\n", 4), 4);
  ::close(fd);
  ASSERT_EQ(::chmod(shared.c_str(), 0644), 0);
  NewFileLogger(shared)->Println("new");
  struct stat info{};
  ASSERT_EQ(::stat(shared.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0644u);
  EXPECT_EQ(ReadFile(shared), "old\nnew\n");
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

// Secrets masked, and ordinary texts that only look like them kept: a mask
// ends where the value ends, and masking a masked text changes nothing.
TEST(SanitizeTest, MasksCredentialsAndOnlyCredentials) {
  const std::string jwt = "eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiJ1In0.c2lnbmF0dXJl";
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  } cases[] = {
      {"header values in any letter case; the carriage return goes with them",
       "Authorization: Bearer abc\r\nX-Auth-Refresh-Token: r\r\nauthorization: low\r\nAccept: */*\r\n",
       "Authorization: [PRIVATE DATA HIDDEN]\nX-Auth-Refresh-Token: [PRIVATE DATA HIDDEN]\nauthorization: "
       "[PRIVATE DATA HIDDEN]\nAccept: */*\r\n"},
      {"proxy credentials and cookies",
       "Proxy-Authorization: Basic cXI6cHc=\r\nSet-Cookie: s=1; Path=/\r\nCookie : c=2\r\n",
       "Proxy-Authorization: [PRIVATE DATA HIDDEN]\nSet-Cookie: [PRIVATE DATA HIDDEN]\nCookie: [PRIVATE DATA "
       "HIDDEN]\n"},
      {"client_secret and api_key parameters", "grant_type=x&client_secret=S1&api_key=K1&n=1",
       "grant_type=x&client_secret=[PRIVATE DATA HIDDEN]&api_key=[PRIVATE DATA HIDDEN]&n=1"},
      {"grant_type=refresh_token keeps its value", "grant_type=refresh_token&refresh_token=RT&scope=x",
       "grant_type=refresh_token&refresh_token=[PRIVATE DATA HIDDEN]&scope=x"},
      {"parameter names in any case, passcode too", "PassWord=p&Passcode=c&x=1",
       "PassWord=[PRIVATE DATA HIDDEN]&Passcode=[PRIVATE DATA HIDDEN]&x=1"},
      {"a parameter value ends at a blank: the rest of the dump stays",
       "GET /v1?a=1&apikey=K HTTP/1.1\r\nHost: h\r\n\r\nbody",
       "GET /v1?a=1&apikey=[PRIVATE DATA HIDDEN] HTTP/1.1\r\nHost: h\r\n\r\nbody"},
      {"a parameter value ends at a line break, a comma or a semicolon; a quoted one at its closing quote",
       "refresh_token=RT-1\nnext line; secret=s2, token='t3' password=\"p4\";done",
       "refresh_token=[PRIVATE DATA HIDDEN]\nnext line; secret=[PRIVATE DATA HIDDEN], token=[PRIVATE DATA HIDDEN] "
       "password=[PRIVATE DATA HIDDEN];done"},
      {"a name that holds token= keeps the rest of the message and the trace ID",
       "Gateway with id 'my-token=abc' was not found\nTrace ID: t-1",
       "Gateway with id 'my-token=[PRIVATE DATA HIDDEN]' was not found\nTrace ID: t-1"},
      {"a path that holds api_key= keeps the system's cause",
       "open dir/api_key=backup/loa_cfa.pdf: No such file or directory",
       "open dir/api_key=[PRIVATE DATA HIDDEN] No such file or directory"},
      {"JSON string members; an underscore after the word keeps the member",
       R"({"access_token": "A","expires_in":3600,"refresh_token_expiration":5,"ApiKey":"k"})",
       R"({"access_token":"[PRIVATE DATA HIDDEN]","expires_in":3600,"refresh_token_expiration":5,"ApiKey":"[PRIVATE DATA HIDDEN]"})"},
      {"JSON: blanks around the colon, escaped quotes, more names",
       R"({"refresh_token" : "R\",1\"x", "client_secret":"C", "api_key"	:"K", "password": "P", "n":"v"})",
       R"({"refresh_token":"[PRIVATE DATA HIDDEN]", "client_secret":"[PRIVATE DATA HIDDEN]", "api_key":"[PRIVATE DATA HIDDEN]", "password":"[PRIVATE DATA HIDDEN]", "n":"v"})"},
      {"a value holding an escaped member name shifts nothing", R"({"note":"x\"token\":", "refresh_token":"S"})",
       R"({"note":"x\"token\":", "refresh_token":"[PRIVATE DATA HIDDEN]"})"},
      {"a string that ends in a parameter name hides no member after it",
       R"({"note":"use apikey=","api_key" : "K1234567"})",
       R"({"note":"use apikey=[PRIVATE DATA HIDDEN]api_key":"[PRIVATE DATA HIDDEN]"})"},
      {"JSON cut off inside a value", R"({"IAMRefreshToken": "eyJhbGciOi)",
       R"({"IAMRefreshToken":"[PRIVATE DATA HIDDEN]")"},
      {"credentials echoed in running text, by their shape",
       "was Basic cXI6c2VjcmV0; header Bearer " + jwt + "; opaque bearer 0123456789abcdefABCD_-.~; Bearer Bearer " +
           jwt,
       "was Basic [PRIVATE DATA HIDDEN]; header Bearer [PRIVATE DATA HIDDEN]; opaque bearer [PRIVATE DATA HIDDEN]; "
       "Bearer Bearer [PRIVATE DATA HIDDEN]"},
      {"words after Basic and Bearer that are no credentials",
       "Gateway with id 'Basic Connection1' was not found; Basic Authentication; Bearer token expired; "
       "Bearer eyJ0eXAi.x-1_y; Bearer 2345672562139",
       "Gateway with id 'Basic Connection1' was not found; Basic Authentication; Bearer token expired; "
       "Bearer eyJ0eXAi.x-1_y; Bearer 2345672562139"},
      {"the password of a URL's user information",
       "Get \"http://admin:S3cretPass@127.0.0.1:1/v1/gateways?version=1\": connection refused",
       "Get \"http://admin:[PRIVATE DATA HIDDEN]@127.0.0.1:1/v1/gateways?version=1\": connection refused"},
      {"a URL password holding \"/\", \"?\", \"#\" and \"@\" runs to the last \"@\"",
       "Unsupported proxy syntax in 'http://alice:S3/c?r#e@t@127.0.0.1:3128'; \"https://u:p#1@h\",\"to\":\"a@b\"",
       "Unsupported proxy syntax in 'http://alice:[PRIVATE DATA HIDDEN]@127.0.0.1:3128'; "
       "\"https://u:[PRIVATE DATA HIDDEN]@h\",\"to\":\"a@b\""},
      {"URLs without a password", "https://user@h/x https://h:8443/p?to=a@b mailto:ops@example.com",
       "https://user@h/x https://h:8443/p?to=a@b mailto:ops@example.com"},
      {"nothing to mask", "GET / HTTP/1.1\r\nHost: h\r\n\r\n", "GET / HTTP/1.1\r\nHost: h\r\n\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sanitize(c.in), c.out) << c.name;
    EXPECT_EQ(Sanitize(c.out), c.out) << c.name << " (masked again)";
  }
}

// The session's own tokens are known by value: masked wherever they stand,
// also alone on a line of an echoed request, and in every trace line.
TEST(SanitizeTest, MasksTheSessionsTokensByValue) {
  MaskValue("Bearer planted.access.AT-0123");
  MaskValue("planted-refresh-RT-4567");
  MaskValue("short");  // too short to be told from a word
  MaskValue("planted/escaped+RT/\u00e9\U0001F511x");
  // Echoed as they are, percent-encoded in either case of hex, and escaped
  // as JSON escapes them; a near miss stays.
  const std::string echo =
      "refresh_token\nplanted-refresh-RT-4567\nauth planted.access.AT-0123!\nshort\n"
      "planted%2Drefresh%2drt-4567 planted%2Drefresh%2dRT%2D4567 planted%2eaccess.AT%2D0123\n"
      "\"planted\\u002Eaccess\\u002eAT-0123\" \"planted\\/escaped+RT\\/\\u00E9\\ud83d\\udd11x\" "
      "planted%2Fescaped%2BRT/%C3%A9%F0%9F%94%91x planted\\u002Eaccess";
  const std::string masked =
      "refresh_token\n[PRIVATE DATA HIDDEN]\nauth [PRIVATE DATA HIDDEN]!\nshort\n"
      "planted%2Drefresh%2drt-4567 [PRIVATE DATA HIDDEN] [PRIVATE DATA HIDDEN]\n"
      "\"[PRIVATE DATA HIDDEN]\" \"[PRIVATE DATA HIDDEN]\" "
      "[PRIVATE DATA HIDDEN] planted\\u002Eaccess";
  EXPECT_EQ(Sanitize(echo), masked);
  EXPECT_EQ(MaskKnownValues(echo), masked);

  TempDir dir;
  auto printer = NewFileLogger(dir / "t");
  printer->Println("Failing with error: ", echo);
  EXPECT_TRUE(printer->Close());
  EXPECT_EQ(ReadFile(dir / "t"), "Failing with error:  " + masked + "\n");
}

}  // namespace
}  // namespace qn::sdk::trace

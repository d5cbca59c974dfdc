// qn-cli against peers that never stop: a list whose next link points back,
// replies without end, a connection on which nothing arrives, an identity
// service that does not answer in time. Each run must end with a clear
// failure; a hang is caught by the process runner's time limit.
#include <sys/socket.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <httplib.h>

#include "support/https_server.h"
#include "support/sandbox_fixture.h"

namespace qn::testing {
namespace {

using namespace std::chrono_literals;

// The run failed and told the user it timed out.
void ExpectTimedOut(const ProcessResult& result) {
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.out.find("FAILED\nTimed out trying to connect to Zefra Cloud QN services.\n"), std::string::npos)
      << result.out << result.err;
}

// qn-cli gateways with the session of `fixture` against `endpoint`.
ProcessResult ListGateways(const SandboxFixture& fixture, const std::string& endpoint,
                           std::map<std::string, std::string> extra_env = {}) {
  ProcessOptions options = fixture.QnCliOptions();
  options.env["ZEFRACLOUD_QN_API_ENDPOINT"] = endpoint;
  for (auto& [name, value] : extra_env) options.env[name] = value;
  return RunProcess(BinPath("qn-cli"), {"gateways"}, options);
}

void ServeEndlessChunks(int socket, RawServer& self) {
  RawServer::ReadHead(socket);
  RawServer::WriteAll(socket, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n");
  const std::string chunk = "100000\r\n" + std::string(0x100000, ' ') + "\r\n";
  while (!self.stopping()) {
    if (::send(socket, chunk.data(), chunk.size(), MSG_NOSIGNAL) < 0) return;  // the client gave up
  }
}

void DeclareHugeBody(int socket, RawServer&) {
  RawServer::ReadHead(socket);
  RawServer::WriteAll(socket, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 209715200\r\n\r\n[");
}

// Answers every request on the connection with a gateways page that links
// to a page not read yet; `body_of` makes the page's body from its number.
void ServePagesForEver(int socket, RawServer& self, const std::function<std::string(int)>& body_of) {
  for (int page = 1; !self.stopping(); ++page) {
    if (RawServer::ReadHead(socket).empty()) return;
    const std::string body = body_of(page);
    RawServer::WriteAll(socket, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                    std::to_string(body.size()) + "\r\n\r\n" + body);
  }
}

std::string LinkToPage(int page) {
  return R"("limit": 25, "next": {"href": "http://127.0.0.1/v1/gateways?start=)" + std::to_string(page + 1) + "\"}";
}

void AcceptAndSayNothing(int socket, RawServer& self) {
  RawServer::ReadHead(socket);
  while (!self.stopping()) std::this_thread::sleep_for(10ms);
}

// Two bytes a second, for ever.
void Drip(int socket, RawServer& self) {
  RawServer::ReadHead(socket);
  RawServer::WriteAll(socket, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 100000\r\n\r\n");
  while (!self.stopping()) {
    if (::send(socket, " ", 1, MSG_NOSIGNAL) < 0) return;  // the client gave up
    std::this_thread::sleep_for(500ms);
  }
}

TEST(NetworkLimits, OversizedRepliesFailWithoutBeingRead) {
  SandboxFixture fixture;
  fixture.Login();
  for (auto* script : {&ServeEndlessChunks, &DeclareHugeBody}) {
    RawServer server(script);
    ProcessResult result = ListGateways(fixture, server.url());
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.out.find("the reply is larger than 64 MiB"), std::string::npos) << result.out << result.err;
  }
}

// Nothing arrives on an open connection, or a trickle far below 1 KiB a
// second, and no overall limit is set: the stall limit (shortened here from
// its 60 seconds) ends the run.
TEST(NetworkLimits, SilentConnectionRunsIntoTheStallLimit) {
  SandboxFixture fixture;
  fixture.Login();
  for (auto* script : {&AcceptAndSayNothing, &Drip}) {
    RawServer server(script);
    ExpectTimedOut(ListGateways(fixture, server.url(), {{"ZEFRACLOUD_HTTP_STALL_TIMEOUT", "1"}}));
  }
}

// A listener that takes the connection and never answers the TLS handshake:
// a connection was open, so the overall limit ran out (no proxy hint).
TEST(NetworkLimits, HandshakeThatNeverAnswersRunsIntoTheTimeLimit) {
  SandboxFixture fixture;
  fixture.Login();
  RawServer silent([](int, RawServer& self) {
    while (!self.stopping()) std::this_thread::sleep_for(10ms);
  });
  ProcessResult result = ListGateways(fixture, silent.url("https"), {{"ZEFRACLOUD_HTTP_TIMEOUT", "1"}});
  ExpectTimedOut(result);
  EXPECT_EQ(result.out.find("TIP:"), std::string::npos) << result.out;
}

// The stall limit never cuts short the time the user gave: a service that
// answers after a pause longer than the stall limit but within the user's
// limit is waited for.
TEST(NetworkLimits, StallLimitWaitsAsLongAsTheUsersTimeLimit) {
  SandboxFixture fixture;
  fixture.Login();
  tools::sandbox::FaultRule slow;
  slow.path = "/v1/gateways";
  slow.delay = 2500ms;
  fixture.sandbox().faults().Add(slow);
  ProcessOptions options = fixture.QnCliOptions();
  options.env["ZEFRACLOUD_HTTP_STALL_TIMEOUT"] = "1";
  options.env["ZEFRACLOUD_HTTP_TIMEOUT"] = "5";
  ProcessResult result = RunProcess(BinPath("qn-cli"), {"gateways"}, options);
  EXPECT_EQ(result.status, 0) << result.out << result.err;
}

// The renewal of an expired token keeps the service's time limit.
TEST(NetworkLimits, StalledIdentityServiceRunsIntoTheTimeLimit) {
  SandboxFixture fixture;
  fixture.Login();
  tools::sandbox::FaultRule stalled;
  stalled.path = "/identity/token";
  stalled.delay = 5s;
  fixture.sandbox().faults().Add(stalled);
  ASSERT_EQ(fixture.Control("/_sandbox/expire-tokens"), 204);
  ProcessOptions options = fixture.QnCliOptions();
  options.env["ZEFRACLOUD_HTTP_TIMEOUT"] = "1";
  ExpectTimedOut(RunProcess(BinPath("qn-cli"), {"gateways"}, options));
}

// Every page links to a page that was already read.
TEST(NetworkLimits, NextLinkBackToAReadPageStopsTheList) {
  SandboxFixture fixture;
  fixture.Login();
  tools::sandbox::FaultRule loop;
  loop.method = "GET";
  loop.path = "/v1/gateways";
  loop.count = -1;
  loop.status = 200;
  loop.body = R"({"gateways": [], "limit": 25, "next": {"href": ")" + fixture.sandbox().url() +
              R"(/v1/gateways?limit=25&start=again"}})";
  fixture.sandbox().faults().Add(loop);
  ProcessResult result = fixture.QnCli({"gateways"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.out.find("The service sent a link to a page that was already read; the list was stopped."),
            std::string::npos)
      << result.out << result.err;
}

// Pages of 30 MB (blanks: they cost no memory once read), each with a new
// next link: the list stops once its pages come to more than 256 MiB.
TEST(NetworkLimits, AListOfEndlessLargePagesStopsAtItsSizeLimit) {
  SandboxFixture fixture;
  fixture.Login();
  const std::string padding(30 << 20, ' ');
  RawServer server([&](int socket, RawServer& self) {
    ServePagesForEver(socket, self,
                      [&](int page) { return R"({"gateways": [], )" + LinkToPage(page) + padding + "}"; });
  });
  ProcessResult result = ListGateways(fixture, server.url());
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.out.find("FAILED\nThe list is larger than 256 MiB; it was stopped.\n"), std::string::npos)
      << result.out << result.err;
}

// Pages whose one gateway carries a 40 MB name, each with a new next link,
// in a process whose memory ends long before the list's size limit: the
// run fails as any failure is reported, never with a bare library text.
TEST(NetworkLimits, RunningOutOfMemoryIsAFailureWithAClearMessage) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#endif
  SandboxFixture fixture;
  fixture.Login();
  const std::string name(40 << 20, 'n');
  RawServer server([&](int socket, RawServer& self) {
    ServePagesForEver(socket, self, [&](int page) {
      return R"({"gateways": [{"name": ")" + name + R"(", "bgp_asn": 64999, "speed_mbps": 1000}], )" +
             LinkToPage(page) + "}";
    });
  });
  ProcessOptions options = fixture.QnCliOptions();
  options.env["ZEFRACLOUD_QN_API_ENDPOINT"] = server.url();
  options.address_space_limit = 300L << 20;
  ProcessResult result = RunProcess(BinPath("qn-cli"), {"gateways"}, options);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.out.find("FAILED\nThere was not enough memory to finish the command; it was stopped.\n\n"),
            std::string::npos)
      << result.out << result.err;
  EXPECT_EQ(result.err.find("bad_alloc"), std::string::npos) << result.err;
}

// A reply of tiny records, one of them with a long name: every row of the
// table is padded to that name's width. Listed in a process whose memory
// ends at a few times the records' own size, the table is written as it is
// formatted and the list succeeds.
TEST(NetworkLimits, ATableOfManyTinyRecordsFitsInLittleMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#endif
  SandboxFixture fixture;
  fixture.Login();
  std::string body = R"({"locations": [{"name": ")" + std::string(2000, 'n') + R"("})";
  for (int i = 0; i < 90000; ++i) body += ",{}";
  body += "]}";
  RawServer server([&](int socket, RawServer&) {
    RawServer::ReadHead(socket);
    RawServer::WriteAll(socket, "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                    std::to_string(body.size()) + "\r\n\r\n" + body);
  });
  ProcessOptions options = fixture.QnCliOptions();
  options.env["ZEFRACLOUD_QN_API_ENDPOINT"] = server.url();
  options.address_space_limit = 160L << 20;
  // About 100 MB of table: counted, not kept.
  ProcessResult result = RunProcess(
      "/bin/sh", {"-c", R"({ "$0" locations dedicated; echo "exit $?" >&2; } | wc -l)", BinPath("qn-cli")}, options);
  EXPECT_EQ(result.err, "exit 0\n");
  EXPECT_EQ(result.out, "90003\n");  // progress line, header, 90,001 rows
}

}  // namespace
}  // namespace qn::testing

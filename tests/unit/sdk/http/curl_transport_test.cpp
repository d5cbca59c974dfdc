/*
 * Drives CurlTransport against real local servers and checks what goes over the wire and how
 * failures come back. An HTTPS echo server returns the request it saw, while raw socket servers
 * supply silence or broken replies that a proper server would not produce. The fixture provides
 * certificates and an environment without proxy settings, which single tests then extend. A failed
 * exchange comes back as an error holding a TransportError, whereas a body cut short still gives a
 * response, with the fault in body_error.
 */
#include "sdk/http/curl_transport.h"

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <mutex>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "support/certificates.h"
#include "support/https_server.h"
#include "support/process.h"
#include "support/scoped_env.h"
#include "support/tinyproxy.h"

namespace qn::sdk::http {
namespace {

using namespace std::chrono_literals;
using qn::testing::CertificateFiles;
using qn::testing::HeadCapture;
using qn::testing::NoProxyEnvironment;
using qn::testing::RawServer;
using qn::testing::ScopedEnv;
using qn::testing::ServedReply;
using qn::testing::ServedRequest;
using qn::testing::TempDir;
using qn::testing::TestPKI;
using qn::testing::TestServer;

class CurlTransportTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, so the directory has to stand before pki_, which
  // takes its path. Destruction runs in reverse and removes it after pki_.
  TempDir dir_;
  TestPKI pki_{dir_.path()};
  ScopedEnv env_ = NoProxyEnvironment();

  // An HTTPS server with the trusted certificate that echoes what it received.
  std::unique_ptr<TestServer> EchoServer(CertificateFiles certificate) {
    auto server = TestServer::Https(certificate);
    // The reply body is the request line, one line per header, an empty line and then the request
    // body, so a test can compare the whole request as one string. The client's port travels in a
    // header, to tell connections apart.
    server->Serve([](const ServedRequest& request, ServedReply& reply) {
      std::string seen = request.method + " " + request.target + "\n";
      for (const auto& [name, value] : request.headers) seen += name + ": " + value + "\n";
      reply.headers.emplace_back("X-Client-Port", std::to_string(request.remote_port));
      reply.Set(seen + "\n" + request.body, "text/plain");
    });
    // The handler is installed before the server starts, so no request can arrive without one.
    server->Start();
    return server;
  }

  // Without this authority file the certificates made for the test would be refused, as their
  // issuer is in no system store.
  CurlOptions Trusting() {
    CurlOptions options;
    options.ca_file = pki_.ca_file();
    return options;
  }
};

TEST_F(CurlTransportTest, SendsOnlyTheCallersHeadersAndTheBodyByteForByte) {
  auto server = EchoServer(pki_.Trusted());
  CurlTransport transport(Trusting());
  std::string body(5000, 'x');  // large enough that a client would ask for 100-continue
  // The explicit length is needed because a plain C string would end at the leading zero byte. It
  // counts the nine bytes written plus the literal's closing zero, which makes 5000 + 10 = 5010,
  // the Content-Length expected below.
  body += std::string("\0\xff{\"a\":1}", 10);
  Request request{"PUT", server->url() + "/v1/things?b=2&a=1", {{"Content-Type", "application/json"}},
                  body};
  auto response = transport.RoundTrip(request);
  // GoogleTest evaluates the streamed message only when the assertion fails, so error() is not
  // called on a successful result.
  ASSERT_TRUE(response) << response.error().Text();
  EXPECT_EQ(response->status, 200);
  EXPECT_EQ(response->reason, "OK");
  EXPECT_EQ(GetHeader(response->headers, "content-type"), "text/plain");
  // The exact match also rules out headers libcurl adds by itself, such as Accept or Expect.
  // Comparing inside EXPECT_TRUE keeps a failure from printing the whole binary body; the first
  // 200 characters are enough.
  EXPECT_TRUE(response->body == "PUT /v1/things?b=2&a=1\n"
                            "Content-Length: 5010\n"
                            "Content-Type: application/json\n"
                            "Host: 127.0.0.1:" + std::to_string(server->port()) + "\n"
                            "\n" + body) << response->body.substr(0, 200);
}

TEST_F(CurlTransportTest, GetAndDeleteSendExactlyTheCallersHead) {
  // A 204 reply has no body, so the exchange is complete after the head.
  HeadCapture server("HTTP/1.1 204 No Content\r\n\r\n");
  CurlTransport transport;
  for (std::string method : {"GET", "DELETE"}) {
    // Two libcurl defaults would change this request: it resolves "/../" in paths, and it drops a
    // header given without a value. Both have to reach the server as written.
    auto response = transport.RoundTrip(
        {method, server.url() + "/x/../y//z", {{"Accept", "application/json"}, {"Accept-Language", ""}}, ""});
    ASSERT_TRUE(response) << response.error().Text();
    EXPECT_EQ(response->status, 204);
  }
  std::string host = "Host: 127.0.0.1:" + std::to_string(server.port()) + "\r\n";
  auto heads = server.heads();
  // Stops the test before the indexing below can run past the end. The heads are in sending order,
  // GET at 0 and DELETE at 1.
  ASSERT_EQ(heads.size(), 2u);
  for (std::string method : {"GET", "DELETE"}) {
    EXPECT_EQ(heads[method == "GET" ? 0 : 1],
              method + " /x/../y//z HTTP/1.1\r\n" + host + "Accept: application/json\r\nAccept-Language:\r\n\r\n");
  }
}

TEST_F(CurlTransportTest, ConsecutiveRequestsReuseOneConnection) {
  auto server = EchoServer(pki_.Trusted());
  CurlTransport transport(Trusting());
  // A second connection would show up as a second client port. The loop must share one transport,
  // since the connection is kept there.
  std::set<std::string> client_ports;
  for (int i = 0; i < 3; ++i) {
    auto response = transport.RoundTrip({"GET", server->url() + "/page/" + std::to_string(i), {}, ""});
    ASSERT_TRUE(response) << response.error().Text();
    client_ports.insert(GetHeader(response->headers, "X-Client-Port").value_or(""));
  }
  EXPECT_EQ(client_ports.size(), 1u);
}

TEST_F(CurlTransportTest, CertificateProblemsAreToldApart) {
  struct Case {
    const char* name;
    CertificateFiles certificate;
    // Empty means that the request must succeed.
    std::optional<FailureKind> failure;
  } cases[] = {
      {"trusted", pki_.Trusted(), std::nullopt},
      {"unknown authority", pki_.UnknownAuthority(), FailureKind::kUnknownAuthority},
      {"another host", pki_.OtherHost(), FailureKind::kHostnameMismatch},
      {"expired", pki_.Expired(), FailureKind::kInvalidCertificate},
  };
  for (const auto& c : cases) {
    auto server = EchoServer(c.certificate);
    // A new transport for each server keeps one case from influencing the next.
    CurlTransport transport(Trusting());
    auto response = transport.RoundTrip({"GET", server->url() + "/", {}, ""});
    if (!c.failure) {
      EXPECT_TRUE(response) << c.name << ": " << response.error().Text();
      continue;
    }
    ASSERT_FALSE(response) << c.name;
    const auto* failure = response.error().As<TransportError>();
    ASSERT_NE(failure, nullptr) << c.name;
    EXPECT_EQ(failure->Kind(), *c.failure) << c.name << ": " << failure->Text();
    EXPECT_TRUE(failure->IsCertificate()) << c.name;
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The method appears as "Get", not "GET".
    EXPECT_EQ(failure->Text().rfind("Get \"" + server->url() + "/\": ", 0), 0u) << failure->Text();
  }
}

TEST_F(CurlTransportTest, VerificationCanBeSwitchedOffAndAuthoritiesComeFromTheEnvironment) {
  auto expired = EchoServer(pki_.Expired());
  CurlOptions insecure;
  insecure.insecure_skip_verify = true;
  EXPECT_TRUE(CurlTransport(insecure).RoundTrip({"GET", expired->url() + "/", {}, ""}));

  auto trusted = EchoServer(pki_.Trusted());
  // The counter-check: without the variable the same server is refused, so the success below must
  // come from SSL_CERT_FILE.
  EXPECT_FALSE(CurlTransport().RoundTrip({"GET", trusted->url() + "/", {}, ""}));
  env_.Set("SSL_CERT_FILE", pki_.ca_file());
  auto response = CurlTransport().RoundTrip({"GET", trusted->url() + "/", {}, ""});
  EXPECT_TRUE(response) << response.error().Text();
}

TEST_F(CurlTransportTest, ConnectionFailuresAreDialFailures) {
  CurlOptions options;
  options.connect_timeout = 5s;
  CurlTransport transport(options);
  auto refused = transport.RoundTrip({"GET", "https://127.0.0.1:" + std::to_string(testing::FreeLoopbackPort()), {}, ""});
  ASSERT_FALSE(refused);
  ASSERT_NE(refused.error().As<TransportError>(), nullptr);
  EXPECT_EQ(refused.error().As<TransportError>()->Kind(), FailureKind::kConnectionRefused);
  EXPECT_TRUE(refused.error().As<TransportError>()->IsDial());

  // Names under .invalid are reserved and never resolve, so the failure does not depend on the
  // network the test runs in.
  auto unknown = transport.RoundTrip({"POST", "https://no-such-host.invalid/token", {}, "a=1"});
  ASSERT_FALSE(unknown);
  ASSERT_NE(unknown.error().As<TransportError>(), nullptr);
  EXPECT_EQ(unknown.error().As<TransportError>()->Kind(), FailureKind::kHostNotFound) << unknown.error().Text();
  EXPECT_EQ(unknown.error().Text().rfind("Post \"https://no-such-host.invalid/token\": ", 0), 0u);
}

// Waits without answering until the server stops.
void NeverAnswer(int, RawServer& self) {
  while (!self.stopping()) std::this_thread::sleep_for(10ms);
}

TEST_F(CurlTransportTest, ServersThatNeverAnswerRunIntoTheLimits) {
  RawServer silent(NeverAnswer);
  CurlOptions overall = Trusting();
  overall.timeout = 300ms;
  // Over plain http the connection succeeds and the request goes out, so only the overall limit
  // can end the wait.
  auto response = CurlTransport(overall).RoundTrip({"GET", silent.url("http") + "/", {}, ""});
  ASSERT_FALSE(response);
  EXPECT_EQ(response.error().As<TransportError>()->Kind(), FailureKind::kTimeout) << response.error().Text();

  CurlOptions handshake = Trusting();
  handshake.tls_handshake_timeout = 300ms;
  auto start = std::chrono::steady_clock::now();
  // The same silent server now leaves the TLS handshake unanswered, which the handshake limit has
  // to end.
  response = CurlTransport(handshake).RoundTrip({"GET", silent.url("https") + "/", {}, ""});
  ASSERT_FALSE(response);
  EXPECT_EQ(response.error().As<TransportError>()->Kind(), FailureKind::kTimeout);
  // The kind is the same as for the overall limit; the detail text tells the two apart.
  EXPECT_EQ(response.error().As<TransportError>()->Detail(), "TLS handshake timeout");
  // The bound is far above 300 ms to allow for a slow machine, yet low enough to show that the
  // short limit took effect.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

// The stall limit never ends a request before the overall limit the user set.
TEST(StallLimitTest, NeverShorterThanTheOverallLimit) {
  struct {
    std::chrono::seconds stall;
    std::chrono::milliseconds overall;
    std::chrono::seconds want;
  } const cases[] = {
      {60s, 0ms, 60s},     // no overall limit: the guard as set
      {1s, 5000ms, 5s},    // a longer overall limit lengthens it
      {1s, 1500ms, 2s},    // to whole seconds, rounded up
      {60s, 5000ms, 60s},  // a shorter overall limit leaves it
      {0s, 5000ms, 0s},    // switched off stays off
  };
  for (const auto& c : cases) {
    CurlOptions options;
    options.stall_timeout = c.stall;
    options.timeout = c.overall;
    // Rounding 1500 ms down would give a 1 s guard, which could end a request half a second before
    // the limit the user set.
    EXPECT_EQ(StallLimit(options), c.want) << c.stall.count() << "s / " << c.overall.count() << "ms";
  }
}

TEST_F(CurlTransportTest, BrokenRepliesFailWithoutHanging) {
  RawServer cut_head([](int socket, RawServer&) {
    // The request is read first because closing a socket with unread data can reset the connection
    // and lose the reply.
    RawServer::ReadHead(socket);
    RawServer::WriteAll(socket, "HTTP/1.1 200 OK\r\nContent-Ty");
  });
  auto response = CurlTransport().RoundTrip({"GET", cut_head.url() + "/", {}, ""});
  ASSERT_FALSE(response);
  EXPECT_EQ(response.error().As<TransportError>()->Kind(), FailureKind::kConnectionClosed) << response.error().Text();

  RawServer cut_body([](int socket, RawServer&) {
    RawServer::ReadHead(socket);
    RawServer::WriteAll(socket, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"partial\":");
  });
  response = CurlTransport().RoundTrip({"GET", cut_body.url() + "/", {}, ""});
  // Once the head has arrived the call succeeds, even though 11 of the 100 announced bytes came.
  // Callers must look at body_error before they rely on the body.
  ASSERT_TRUE(response) << response.error().Text();
  EXPECT_EQ(response->status, 200);
  EXPECT_EQ(response->body, "{\"partial\":");
  ASSERT_TRUE(response->body_error.has_value());
  EXPECT_EQ(response->body_error->As<TransportError>()->Kind(), FailureKind::kConnectionClosed);
}

TEST_F(CurlTransportTest, ProxyComesFromTheEnvironment) {
  testing::Tinyproxy proxy(dir_.path());
  auto https = EchoServer(pki_.Trusted());
  auto http = TestServer::Http();
  http->Serve([](const ServedRequest&, ServedReply& reply) { reply.Set("plain", "text/plain"); });
  http->Start();
  CurlTransport transport(Trusting());

  // The transport already exists at this point, so it has to read the proxy variables when a
  // request is made, not when it is constructed.
  env_.Set("HTTPS_PROXY", proxy.url()).Set("http_proxy", proxy.url());
  auto response = transport.RoundTrip({"GET", https->url() + "/through", {}, ""});
  ASSERT_TRUE(response) << response.error().Text();
  response = transport.RoundTrip({"GET", http->url() + "/plain", {}, ""});
  ASSERT_TRUE(response) << response.error().Text();
  EXPECT_EQ(response->body, "plain");
  std::string log = proxy.log();
  // An https target is reached through a CONNECT tunnel, while a plain http request is sent to the
  // proxy with its full URL. The log shows which of the two was used.
  EXPECT_NE(log.find("CONNECT 127.0.0.1:" + std::to_string(https->port())), std::string::npos) << log;
  EXPECT_NE(log.find("GET " + http->url() + "/plain"), std::string::npos) << log;

  env_.Set("NO_PROXY", "127.0.0.1");
  // A new server has a port the log cannot contain yet, and no open connection through the proxy
  // exists that could be reused for it.
  auto direct = EchoServer(pki_.Trusted());
  ASSERT_TRUE(transport.RoundTrip({"GET", direct->url() + "/direct", {}, ""}));
  EXPECT_EQ(proxy.log().find(std::to_string(direct->port())), std::string::npos);
}

TEST(CurlLibraryTest, MissingLibraryIsAClearError) {
  CurlOptions options;
  // The library is loaded by name at run time. The failure comes out of RoundTrip as an ordinary
  // error, before any connection is tried, so nothing needs to listen at the address.
  options.library = "libcurl-missing.so.9";
  auto response = CurlTransport(options).RoundTrip({"GET", "https://127.0.0.1/", {}, ""});
  ASSERT_FALSE(response);
  EXPECT_EQ(response.error().As<TransportError>()->Kind(), FailureKind::kLibraryMissing);
  EXPECT_NE(response.error().Text().find("libcurl-missing.so.9 could not be loaded"), std::string::npos);
}

}  // namespace
}  // namespace qn::sdk::http

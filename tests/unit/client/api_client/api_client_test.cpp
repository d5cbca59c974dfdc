/*
 * Drives APIClient over real loopback connections and checks both what reaches the server and what
 * the caller gets back. A settable context supplies token, locale, time limit and renewal, Params
 * fills in the path, query and upload, and Reader turns a status outside 2xx into an error. The
 * fixture first clears the proxy and time limit variables and points SSL_CERT_FILE at a test
 * authority, so that a test changes only the setting it is about. Scripted statuses lead the
 * client through renewal, while refused, stalled, badly certified and broken-off connections
 * exercise the error texts. A few plain tests cover path cleaning, URL building and the endpoint
 * settings without any server.
 */
#include "client/api_client/api_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "client/api_client/errors.h"
#include "sdk/auth/errors.h"
#include "sdk/http/curl_transport.h"
#include "support/certificates.h"
#include "support/fake_plugin_context.h"
#include "support/https_server.h"
#include "support/process.h"
#include "support/scoped_env.h"
#include "support/tinyproxy.h"
#include "support/tls_connect_proxy.h"

namespace qn::client::api_client {
namespace {

using namespace std::chrono_literals;
using qn::testing::HeadCapture;
using qn::testing::RawServer;
using qn::testing::ScopedEnv;
using qn::testing::ServedReply;
using qn::testing::ServedRequest;
using qn::testing::TempDir;
using qn::testing::TestPKI;
using qn::testing::TestServer;

// The context values the client reads, settable, and a scripted renewal.
class ClientContext : public qn::testing::FakePluginContext {
 public:
  std::string token = "Bearer AT-1";
  std::string locale = "en_US";
  int timeout = 0;
  bool ssl_disabled = false;
  // The default renewal succeeds with a token that differs from the first, so the Authorization
  // header tells a request sent before the renewal from one sent after it.
  std::function<sdk::Result<std::string>()> refresh = [] { return sdk::Result<std::string>("Bearer AT-2"); };
  int refreshes = 0;

  std::string IAMToken() const override { return token; }
  std::string Locale() const override { return locale; }
  int HTTPTimeout() const override { return timeout; }
  bool IsSSLDisabled() const override { return ssl_disabled; }
  sdk::Result<std::string> RefreshIAMToken() override {
    // Failed renewals count too, but only a successful one replaces the token. An empty string
    // counts as success here and leaves the context with an empty token.
    ++refreshes;
    auto renewed = refresh();
    if (renewed) token = *renewed;
    return renewed;
  }
};

// Path parameters, a query parameter and an optional body of one operation.
struct Params : RequestBuilder {
  std::string id = "gw-1";
  std::shared_ptr<std::istream> upload;
  std::string PopulatePath(std::string url) const override {
    // Only the first "{id}" is replaced, and a path without one passes through unchanged, which
    // lets the same Params serve "/gateways" as well as "/gateways/{id}".
    size_t at = url.find("{id}");
    if (at != std::string::npos) url.replace(at, 4, id);
    return url;
  }
  sdk::Status PopulateRequest(sdk::rest::Request& request) const override {
    // Added to every request built with Params, which is why the expected URLs in the error texts
    // end in "?version=2019-12-18".
    request.Query("version", "2019-12-18");
    if (upload) request.File("upload", {"notice.pdf", upload, "application/pdf"});
    return {};
  }
};

// Accepts 2xx; anything else becomes a ServerError.
struct Reader : ResponseReader {
  int calls = 0;
  int last_status = 0;
  sdk::Status Read(sdk::http::Response& response) override {
    ++calls;
    last_status = response.status;
    // Integer division accepts the whole range from 200 to 299. A last_status of 0 means the
    // reader was never called, because the status is stored before this check.
    if (response.status / 100 == 2) return {};
    return sdk::Fail(ServerError(response.status, response.body));
  }
};

// A server whose answers are scripted per request, remembering what it got.
class ScriptedServer {
 public:
  struct Seen {
    std::string authorization, body;
  };
  explicit ScriptedServer(std::unique_ptr<TestServer> server) : server_(std::move(server)) {
    server_->Serve([this](const ServedRequest& request, ServedReply& reply) {
      // Guards the record against a test that calls seen() while a request is being handled.
      std::lock_guard lock(mutex_);
      std::string body = request.body;  // a multipart body arrives parsed into its parts
      // Parts are flattened to "name=content;" behind the plain body, so two uploads can be
      // compared as single strings.
      for (const auto& [name, content] : request.parts) body += name + "=" + content + ";";
      seen_.push_back({request.Header("Authorization"), body});
      int status = statuses_.empty() ? 200 : statuses_.front();
      // The last status is never removed and so repeats: {401, 200} answers 401, 200, 200 and so
      // on, {401} answers 401 each time, and an empty script answers 200.
      if (statuses_.size() > 1) statuses_.erase(statuses_.begin());
      reply.status = status;
      // Every status other than 200 gets this same text, which is the description expected in the
      // 401 error.
      reply.Set(status == 200 ? R"({"ok":true})" : R"(not authorized)", "application/json");
    });
    server_->Start();
  }
  void Answer(std::vector<int> statuses) { statuses_ = std::move(statuses); }
  // Returns a copy, so a list taken earlier does not grow with later requests. Tests rely on this
  // when they compare counts before and after a call.
  std::vector<Seen> seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  std::string url() const { return server_->url(); }
  int port() const { return server_->port(); }

 private:
  std::unique_ptr<TestServer> server_;
  std::mutex mutex_;
  std::vector<int> statuses_;
  std::vector<Seen> seen_;
};

class APIClientTest : public ::testing::Test {
 protected:
  // A proxy or time limit set on the machine that runs the tests would change where requests go
  // and when they fail, so these variables start out unset. Tests that need one set it themselves.
  ScopedEnv env_base_{{"http_proxy", std::nullopt},    {"https_proxy", std::nullopt},
                      {"HTTPS_PROXY", std::nullopt},   {"ALL_PROXY", std::nullopt},
                      {"all_proxy", std::nullopt},     {"NO_PROXY", std::nullopt},
                      {"no_proxy", std::nullopt},      {"SSL_CERT_DIR", std::nullopt},
                      {"ZEFRACLOUD_HTTP_TIMEOUT", std::nullopt}, {"TESMOR_HTTP_TIMEOUT", std::nullopt},
                      {"ZEFRACLOUD_TRACE", std::nullopt}, {"TESMOR_TRACE", std::nullopt}};
  // The order of these members matters: the certificates are written into the folder, and the
  // trust setting needs the path of the authority file made with them.
  TempDir dir_;
  TestPKI pki_{dir_.path()};
  ScopedEnv trust_{{"SSL_CERT_FILE", pki_.ca_file()}};
  ClientContext context_;
};

// The result starts with one slash and ends with none unless it is the root. In "/a/./b/../c" the
// dot vanishes and ".." takes "b" away, leaving "/a/c"; in "/../.." there is nothing above the
// root to climb to. Braces survive, so placeholders can still be filled in.
TEST(CleanPath, NormalisesOnlyThePath) {
  // clang-format off
  struct Case {
    const char* in;
    const char* want;
  } const cases[] = {
      {"", "/"},           {"/", "/"},           {"gateways", "/gateways"}, {"//gateways//{id}/", "/gateways/{id}"},
      {"/a/./b/../c", "/a/c"}, {"/../..", "/"}, {"a/b/..", "/a"},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(CleanPath(c.in), c.want) << c.in;
}

TEST(FullURL, SchemeAndBase) {
  qn::testing::FakePluginContext context;
  struct Case {
    const char* base;
    const char* path;
    const char* want;
  } const cases[] = {
      {"qn.example/v1", "/gateways", "https://qn.example/v1/gateways"},
      {"qn.example/v1", "gateways//x/", "https://qn.example/v1/gateways/x"},
      {"http://127.0.0.1:8/v1", "/gateways", "http://127.0.0.1:8/v1/gateways"},
      {"qn.example//v1", "/gateways", "https://qn.example//v1/gateways"},  // the base is never cleaned
      {"qn.example/v1", "https://other.example/x//y", "https://other.example/x//y"},
      {"qn.example/v1", "http://other.example/x", "http://other.example/x"},
      {"", "/gateways", "https:///gateways"},
  };
  for (const auto& c : cases) EXPECT_EQ(APIClient(context, c.base).FullURL(c.path), c.want) << c.base << c.path;
}

// An empty variable counts as unset and gives the default. Otherwise "/v1" is appended to the
// endpoint as it stands, so a trailing slash leads to "//v1", and the version is taken without a
// check of its form, as "x" shows.
TEST(ServiceEndpoint, EnvironmentIsUsedVerbatim) {
  struct Case {
    std::optional<std::string> endpoint, version;
    std::string want_endpoint, want_version;
  } const cases[] = {
      {std::nullopt, std::nullopt, "qn.cloud.zefracloud.com/v1", "2019-12-18"},
      {"", "", "qn.cloud.zefracloud.com/v1", "2019-12-18"},
      {"127.0.0.1:8443", "2020-01-01", "127.0.0.1:8443/v1", "2020-01-01"},
      {"http://127.0.0.1:8080/", "x", "http://127.0.0.1:8080//v1", "x"},
  };
  for (const auto& c : cases) {
    ScopedEnv env{{"ZEFRACLOUD_QN_API_ENDPOINT", c.endpoint}, {"ZEFRACLOUD_QN_VERSION", c.version}};
    EXPECT_EQ(ServiceEndpoint(), c.want_endpoint);
    EXPECT_EQ(APIVersionDate(), c.want_version);
  }
}

TEST(ServerErrors, Texts) {
  EXPECT_EQ(ServerError(502, "<html>bad gateway</html>").Text(),
            "Error response from server. Status code: 502; description: <html>bad gateway</html>.");
  EXPECT_EQ(InvalidSSLCert("127.0.0.1:8443", "unknown authority").Text(),
            "Received invalid SSL certificate from 127.0.0.1:8443 - unknown authority");
  // Without a reason the separator " - " is left out as well, a form the tests with an expired
  // certificate expect.
  EXPECT_EQ(InvalidSSLCert("qn.example", "").Text(), "Received invalid SSL certificate from qn.example");
}

// The exact request head: URL, then the token and the default headers in order.
TEST_F(APIClientTest, RequestCarriesTheURLTokenAndDefaultHeadersInOrder) {
  HeadCapture server("HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\n{}");
  // The locale gives two Accept-Language lines: the full tag with a hyphen for the underscore,
  // then the language alone. For "fr_FR" these are "fr-FR" and "fr". Where a value cannot be
  // formed, as for "e" or an empty locale, its line is still sent, with nothing after the colon.
  struct Case {
    std::string locale, languages;
  } const cases[] = {
      {"fr_FR", "Accept-Language: fr-FR\r\nAccept-Language: fr\r\n"},
      {"", "Accept-Language:\r\nAccept-Language:\r\n"},
      {"e", "Accept-Language: e\r\nAccept-Language:\r\n"},
  };
  for (const auto& c : cases) {
    context_.locale = c.locale;
    APIClient client(context_, server.url() + "/v1");
    Reader reader;
    // The doubled slash, the dot and the trailing slash must all be gone from the request line,
    // and "{id}" must have become "gw-1".
    auto response = client.GET("//gateways/./{id}/", Params{}, &reader);
    ASSERT_TRUE(response) << response.error().Text();
    EXPECT_EQ(reader.calls, 1);
    // Compares the whole head as text, so an added, missing or reordered header fails the test.
    // The server is shared by the cases, hence the last head.
    EXPECT_EQ(server.heads().back(), "GET /v1/gateways/gw-1?version=2019-12-18 HTTP/1.1\r\n"
                            "Host: 127.0.0.1:" + std::to_string(server.port()) + "\r\n"
                            "Authorization: Bearer AT-1\r\n"
                            "Accept: application/json\r\n"
                            "User-Agent: qn-cli 0.1.3 / linux \r\n"
                            "Content-Type: application/json\r\n" +
                                c.languages + "\r\n");
  }
}

TEST_F(APIClientTest, EmptyTokenFailsBeforeSending) {
  ScriptedServer server(TestServer::Https(pki_.Trusted()));
  context_.token = "";
  context_.cli_name = "zefracloud";
  APIClient client(context_, server.url() + "/v1");
  // A null reader is allowed: the caller then gets the response without having its status judged.
  auto response = client.GET("/gateways", Params{}, nullptr);
  ASSERT_FALSE(response);
  EXPECT_EQ(response.error().Text(),
            "\nYour login state has expired. Use 'zefracloud login' to log in again, then try again.\n");
  // The error text alone would not show when the client gave up; the empty record proves that no
  // request went out without a token.
  EXPECT_TRUE(server.seen().empty());
}

TEST_F(APIClientTest, UnauthorizedIsRenewedOnceAndRepeatedWithTheNewToken) {
  ScriptedServer server(TestServer::Https(pki_.Trusted()));
  server.Answer({401, 200});
  APIClient client(context_, server.url() + "/v1");
  Reader reader;
  auto response = client.GET("/gateways", Params{}, &reader);
  ASSERT_TRUE(response) << response.error().Text();
  EXPECT_EQ(response->status, 200);
  EXPECT_EQ(context_.refreshes, 1);
  // The first 401 is kept from the reader, which sees only the answer to the repeated request.
  EXPECT_EQ(reader.calls, 1);
  auto seen = server.seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].authorization, "Bearer AT-1");
  EXPECT_EQ(seen[1].authorization, "Bearer AT-2");

  // The next request takes the renewed token from the context.
  ASSERT_TRUE(client.GET("/gateways", Params{}, &reader));
  EXPECT_EQ(server.seen().back().authorization, "Bearer AT-2");
  // Still 1: the renewed token was accepted, so the third request needed no renewal of its own.
  EXPECT_EQ(context_.refreshes, 1);
}

TEST_F(APIClientTest, ServerThatKeepsAnswering401ReachesTheReaderAfterOneRenewal) {
  ScriptedServer server(TestServer::Https(pki_.Trusted()));
  // A single status repeats, so the repeated request gets 401 as well. The client must then stop
  // and hand that answer to the reader instead of renewing in a loop: two requests, one renewal,
  // one call of the reader.
  server.Answer({401});
  APIClient client(context_, server.url() + "/v1");
  Reader reader;
  auto response = client.GET("/gateways", Params{}, &reader);
  ASSERT_FALSE(response);
  EXPECT_EQ(response.error().Text(), "Error response from server. Status code: 401; description: not authorized.");
  EXPECT_EQ(reader.calls, 1);
  EXPECT_EQ(reader.last_status, 401);
  EXPECT_EQ(context_.refreshes, 1);
  EXPECT_EQ(server.seen().size(), 2u);
}

// A rejected token and an empty new one both ask the user to log in again, while another failure
// is quoted in the message and suggests a later try. In none of the cases is the request repeated
// or the reader called.
TEST_F(APIClientTest, FailedRenewal) {
  ScriptedServer server(TestServer::Https(pki_.Trusted()));
  context_.cli_name = "zefracloud";
  const std::string expired =
      "\nYour login state has expired. Use 'zefracloud login' to log in again, then try again.\n";
  // clang-format off
  struct Case {
    const char* name;
    std::function<sdk::Result<std::string>()> refresh;
    std::string want;
    // After a failed renewal the last response is still the 401 that caused it. With an empty new
    // token it is expected to be blank, with status 0.
    int want_last_status;
  } const cases[] = {
      {"rejected", [] { return sdk::Result<std::string>(sdk::Fail(sdk::auth::InvalidTokenError("expired"))); },
       expired, 401},
      {"no endpoint", [] { return sdk::Result<std::string>(sdk::Fail("IAM endpoint is not set")); },
       "\nAuthentication failed. Unable to refresh auth token: IAM endpoint is not set. Try again later.\n", 401},
      {"empty token", [] { return sdk::Result<std::string>(""); }, expired, 0},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server.Answer({401});
    // Set again for each case, because a renewal that succeeds changes the token in the shared
    // context.
    context_.token = "Bearer AT-1";
    context_.refresh = c.refresh;
    APIClient client(context_, server.url() + "/v1");
    Reader reader;
    // The server records the requests of all cases, so each case checks the growth of the list:
    // exactly one more, the request answered with 401.
    size_t before = server.seen().size();
    auto response = client.GET("/gateways", Params{}, &reader);
    ASSERT_FALSE(response);
    EXPECT_EQ(response.error().Text(), c.want);
    EXPECT_EQ(reader.calls, 0);
    EXPECT_EQ(client.LastResponse().status, c.want_last_status);
    EXPECT_EQ(server.seen().size(), before + 1);
  }
}

TEST_F(APIClientTest, RepeatedUploadSendsTheSameContent) {
  ScriptedServer server(TestServer::Https(pki_.Trusted()));
  server.Answer({401, 200});
  APIClient client(context_, server.url() + "/v1");
  Params params;
  // The explicit length of 21 keeps the NUL byte and the 5 bytes after it; without it the string
  // would end after 15. The content comes from a stream, which the first request has already read
  // when the second one needs it again.
  params.upload = std::make_shared<std::istringstream>(std::string("%PDF-1.4 notice\0bytes", 21));
  auto response = client.PUT("/gateways/{id}/completion_notice", params, nullptr);
  ASSERT_TRUE(response) << response.error().Text();
  auto seen = server.seen();
  ASSERT_EQ(seen.size(), 2u);
  // Checked first because equality alone would also hold for two bodies that both lack the file.
  EXPECT_NE(seen[0].body.find(std::string("%PDF-1.4 notice\0bytes", 21)), std::string::npos);
  EXPECT_EQ(seen[1].body, seen[0].body);
}

TEST_F(APIClientTest, RefusedConnectionGivesTheProxyHint) {
  // The port is free, so nothing listens there and the connection is refused.
  int port = qn::testing::FreeLoopbackPort();
  APIClient client(context_, "127.0.0.1:" + std::to_string(port) + "/v1");
  auto response = client.GET("/gateways", Params{}, nullptr);
  ASSERT_FALSE(response);
  std::string prefix =
      "TIP: If you are behind a firewall and require an HTTP proxy, verify the https_proxy environment variable is "
      "correctly set. Else, check your network connection.\nGet \"https://127.0.0.1:" +
      std::to_string(port) + "/v1/gateways?version=2019-12-18\": ";
  // Only the start is compared, since what follows is the failure's own text from the layers
  // below.
  EXPECT_EQ(response.error().Text().substr(0, prefix.size()), prefix) << response.error().Text();
}

// A listener whose accept queue is full: the kernel drops further connection
// attempts, so a client's connect never completes.
class FullAcceptQueue {
 public:
  FullAcceptQueue() {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The address leaves the port at 0, so bind picks a free one and getsockname reads it back.
    // The backlog of 0 keeps the accept queue as short as the kernel allows.
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listener_, 0) != 0 ||
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      throw std::runtime_error("cannot listen on the loopback interface");
    }
    port_ = ntohs(address.sin_port);
    for (int& client : queued_) {
      // Non-blocking, because a connect that finds the queue full would otherwise hang the
      // constructor. Three attempts are more than the queue takes, and nothing ever accepts them,
      // so it stays full.
      client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
      ::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof address);
    }
  }
  ~FullAcceptQueue() {
    for (int client : queued_) ::close(client);
    ::close(listener_);
  }
  int port() const { return port_; }

 private:
  int listener_ = -1;
  int port_ = 0;
  int queued_[3] = {-1, -1, -1};
};

// A connection attempt that times out is a connection never opened, like a
// refused one: the hint, then the failure's own text.
TEST_F(APIClientTest, ConnectTimeOutGivesTheProxyHint) {
  FullAcceptQueue queue;
  // Without a limit the attempt would last until the kernel gives up on it.
  context_.timeout = 1;
  std::string host = "127.0.0.1:" + std::to_string(queue.port());
  auto response = APIClient(context_, host + "/v1").GET("/gateways", Params{}, nullptr);
  ASSERT_FALSE(response);
  std::string prefix =
      "TIP: If you are behind a firewall and require an HTTP proxy, verify the https_proxy environment variable is "
      "correctly set. Else, check your network connection.\nGet \"https://" +
      host + "/v1/gateways?version=2019-12-18\": ";
  EXPECT_EQ(response.error().Text().substr(0, prefix.size()), prefix) << response.error().Text();
  // The missing first letter lets the check match both "Timed out" and "timed out".
  EXPECT_NE(response.error().Text().find("imed out"), std::string::npos) << response.error().Text();
}

TEST_F(APIClientTest, RejectedCertificates) {
  struct Case {
    const char* name;
    qn::testing::CertificateFiles certificate;
    std::string reason;
  } const cases[] = {
      {"unknown authority", pki_.UnknownAuthority(), " - unknown authority"},
      {"other host", pki_.OtherHost(), " - not valid for the requested host"},
      {"expired", pki_.Expired(), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedServer server(TestServer::Https(c.certificate));
    std::string host = "127.0.0.1:" + std::to_string(server.port());
    // The context is shared by the cases, and the previous one ended with verification switched
    // off.
    context_.ssl_disabled = false;
    auto response = APIClient(context_, host + "/v1").GET("/gateways", Params{}, nullptr);
    ASSERT_FALSE(response);
    ASSERT_TRUE(response.error().Is<InvalidSSLCert>());
    EXPECT_EQ(response.error().Text(), "Received invalid SSL certificate from " + host + c.reason);

    // The same server and certificate now succeed with verification off, which shows that the
    // certificate was the only obstacle.
    context_.ssl_disabled = true;
    auto insecure = APIClient(context_, host + "/v1").GET("/gateways", Params{}, nullptr);
    ASSERT_TRUE(insecure) << insecure.error().Text();
    EXPECT_EQ(insecure->status, 200);
  }
}

TEST_F(APIClientTest, CustomAuthoritiesFromTheEnvironment) {
  ScriptedServer server(TestServer::Https(pki_.Trusted()));
  {
    // The authority made for this test is not among the system's, so the server's certificate must
    // be refused. This shows that the success below comes from the folder.
    ScopedEnv none{{"SSL_CERT_FILE", std::nullopt}};  // the system's authorities only
    auto response = APIClient(context_, server.url() + "/v1").GET("/x", Params{}, nullptr);
    ASSERT_FALSE(response);
    EXPECT_TRUE(response.error().Is<InvalidSSLCert>()) << response.error().Text();
  }
  // A hashed folder holding the authority, as OpenSSL expects it.
  std::filesystem::create_directories(dir_ / "certs");
  std::filesystem::copy_file(pki_.ca_file(), dir_ / "certs/ca.pem");
  // OpenSSL looks up an authority in a folder by a file name made from the hash of its subject, so
  // ca.pem alone would not be found. The exit status is asserted to make a missing c_rehash fail
  // here and not as a certificate error.
  ASSERT_EQ(std::system(("c_rehash " + (dir_ / "certs") + " >/dev/null 2>&1").c_str()), 0);
  ScopedEnv folder{{"SSL_CERT_FILE", std::nullopt}, {"SSL_CERT_DIR", dir_ / "certs"}};
  auto response = APIClient(context_, server.url() + "/v1").GET("/x", Params{}, nullptr);
  ASSERT_TRUE(response) << response.error().Text();
}

TEST_F(APIClientTest, TimeoutFromTheEnvironmentOverridesTheContext) {
  auto slow = TestServer::Https(pki_.Trusted());
  slow->Serve([](const ServedRequest&, ServedReply& reply) {
    // Longer than the limit of 1 used in the cases, so that every limit in force runs out before
    // the reply. The case without a limit waits the full 2.5 seconds.
    std::this_thread::sleep_for(2500ms);
    reply.Set("{}", "application/json");
  });
  slow->Start();
  // clang-format off
  struct Case {
    std::optional<std::string> zefracloud, tesmor;
    // Chosen to show which source won. With 0 here a time-out can only come from a variable. With
    // 1 here and an unreadable variable it can only come from the context, and a success with "0"
    // shows that the variable switched off the context's limit.
    int context_timeout;
    bool times_out;
  } const cases[] = {
      {"1", std::nullopt, 0, true},       // the variable wins over no limit
      {std::nullopt, "1", 0, true},       // the older name
      {"", "1", 0, true},                 // empty counts as unset
      {"abc", std::nullopt, 1, true},     // not a number: the context's limit
      {" 1", std::nullopt, 1, true},      // not a plain decimal integer either
      {"0", std::nullopt, 1, false},      // zero: no limit
  };
  // clang-format on
  for (const auto& c : cases) {
    ScopedEnv env{{"ZEFRACLOUD_HTTP_TIMEOUT", c.zefracloud}, {"TESMOR_HTTP_TIMEOUT", c.tesmor}};
    context_.timeout = c.context_timeout;
    auto response = APIClient(context_, slow->url() + "/v1").GET("/slow", Params{}, nullptr);
    EXPECT_EQ(!response, c.times_out) << c.zefracloud.value_or("-") << " " << c.tesmor.value_or("-");
    if (!response) {
      const auto* failure = response.error().As<sdk::http::TransportError>();
      ASSERT_NE(failure, nullptr) << response.error().Text();
      // A refused connection or a bad certificate would also leave no response, so the kind of
      // failure is checked too.
      EXPECT_EQ(failure->Kind(), sdk::http::FailureKind::kTimeout);
    }
  }
}

TEST_F(APIClientTest, RequestsGoThroughTheProxyOnOneConnection) {
  qn::testing::Tinyproxy proxy(dir_.path());
  ScriptedServer server(TestServer::Https(pki_.Trusted()));
  ScopedEnv env{{"https_proxy", proxy.url()}};
  // One client makes all three requests, so that it has a connection to reuse.
  APIClient client(context_, server.url() + "/v1");
  for (int page = 0; page < 3; ++page) ASSERT_TRUE(client.GET("/gateways", Params{}, nullptr));
  std::string log = proxy.log();
  std::string connect = "CONNECT 127.0.0.1:" + std::to_string(server.port());
  size_t first = log.find(connect);
  ASSERT_NE(first, std::string::npos) << log;
  // Each new connection to the service through the proxy needs its own CONNECT, so a second entry
  // for this port means that a request did not reuse the first.
  EXPECT_EQ(log.find(connect, first + 1), std::string::npos) << "the connection was not kept:\n" << log;
}

// An HTTPS proxy is trusted with the authorities the user gave for the
// service (file or hashed folder), is verified even when verification is off
// for the service, and a certificate it presents that fails is named as the
// proxy's, with its own reason; the service's own failure behind a good
// proxy still names the service.
TEST_F(APIClientTest, AnHttpsProxyIsVerifiedWithTheUsersAuthorities) {
  ScriptedServer good(TestServer::Https(pki_.Trusted()));
  ScriptedServer untrusted(TestServer::Https(pki_.UnknownAuthority()));
  std::filesystem::create_directories(dir_ / "proxy-certs");
  std::filesystem::copy_file(pki_.ca_file(), dir_ / "proxy-certs/ca.pem");
  ASSERT_EQ(std::system(("c_rehash " + (dir_ / "proxy-certs") + " >/dev/null 2>&1").c_str()), 0);
  struct Case {
    const char* name;
    qn::testing::CertificateFiles proxy_certificate;
    bool folder;  // the authority in SSL_CERT_DIR instead of SSL_CERT_FILE
    bool ssl_disabled;
    const ScriptedServer& server;
    std::string error;  // "": the request succeeds; PROXY: the proxy's "host:port"; SERVICE: see below
  } const cases[] = {
      {"trusted through SSL_CERT_FILE", pki_.Trusted(), false, false, good, ""},
      {"trusted through SSL_CERT_DIR", pki_.Trusted(), true, false, good, ""},
      {"unknown authority", pki_.UnknownAuthority(), false, false, good,
       "Received invalid SSL certificate from the proxy PROXY - unknown authority"},
      {"verified with the service's verification off", pki_.UnknownAuthority(), false, true, good,
       "Received invalid SSL certificate from the proxy PROXY - unknown authority"},
      {"another host", pki_.OtherHost(), false, false, good,
       "Received invalid SSL certificate from the proxy PROXY - not valid for the requested host"},
      {"expired", pki_.Expired(), false, false, good, "Received invalid SSL certificate from the proxy PROXY"},
      {"the service's certificate behind a good proxy", pki_.Trusted(), false, false, untrusted, "SERVICE"},
  };
  for (const auto& c : cases) {
    qn::testing::TlsConnectProxy proxy(c.proxy_certificate);
    std::optional<std::string> file = pki_.ca_file(), folder;
    // The comma keeps both assignments under the condition. Exactly one of the two variables is
    // set in each case, so a success shows that this source alone was enough.
    if (c.folder) file.reset(), folder = dir_ / "proxy-certs";
    ScopedEnv env{{"https_proxy", proxy.url()}, {"SSL_CERT_FILE", file}, {"SSL_CERT_DIR", folder}};
    context_.ssl_disabled = c.ssl_disabled;
    auto response = APIClient(context_, c.server.url() + "/v1").GET("/gateways", Params{}, nullptr);
    if (c.error.empty()) {
      ASSERT_TRUE(response) << c.name << ": " << response.error().Text();
      // The service can also be reached directly, so only the count proves that the request went
      // through the proxy.
      EXPECT_EQ(proxy.tunnels(), 1) << c.name;
      continue;
    }
    ASSERT_FALSE(response) << c.name;
    if (c.error == "SERVICE") {
      // The library tells this one as a failed handshake, not by the certificate.
      EXPECT_NE(response.error().Text().find("127.0.0.1:" + std::to_string(untrusted.port())), std::string::npos);
      EXPECT_EQ(response.error().Text().find("proxy"), std::string::npos) << response.error().Text();
      continue;
    }
    std::string want = c.error;
    // Each case starts its own proxy, whose port is known only now. The search is case-sensitive
    // and so skips the word "proxy" before the placeholder.
    if (size_t at = want.find("PROXY"); at != std::string::npos) {
      want.replace(at, 5, "127.0.0.1:" + std::to_string(proxy.port()));
    }
    EXPECT_EQ(response.error().Text(), want) << c.name;
  }
}

// A proxy that wants credentials and gets none, or wrong ones, says so in a
// line after the failure.
TEST_F(APIClientTest, AProxyAskingForCredentialsGetsAHint) {
  ScriptedServer server(TestServer::Https(pki_.Trusted()));
  qn::testing::TlsConnectProxy proxy(pki_.Trusted(), "alice:S3cret#Pw");
  // An empty user_info gives a URL without "@", so no credentials are sent; the other value sends
  // a wrong password. Both must end in the same message.
  for (std::string user_info : {"", "alice:wrong"}) {
    ScopedEnv env{{"https_proxy", proxy.url(user_info)}};
    auto response = APIClient(context_, server.url() + "/v1").GET("/gateways", Params{}, nullptr);
    ASSERT_FALSE(response) << user_info;
    EXPECT_EQ(response.error().Text(), "Get \"" + server.url() +
                                           "/v1/gateways?version=2019-12-18\": CONNECT tunnel failed, response 407\n"
                                           "The proxy requires authentication: give the user name and password in the "
                                           "proxy URL.")
        << user_info;
  }
  // A bare "#" would start the fragment of the URL, so it is written as %23. The client has to
  // decode it before it builds the header, or the proxy's comparison would fail.
  ScopedEnv env{{"https_proxy", proxy.url("alice:S3cret%23Pw")}};
  auto response = APIClient(context_, server.url() + "/v1").GET("/gateways", Params{}, nullptr);
  ASSERT_TRUE(response) << response.error().Text();
  // The two refused attempts above opened no tunnel, so the count is that of the last request
  // alone.
  EXPECT_EQ(proxy.tunnels(), 1);
}

TEST_F(APIClientTest, BodyThatBreaksOffIsAnError) {
  RawServer server([](int socket, RawServer&) {
    RawServer::ReadHead(socket);
    // Announces 100 bytes but sends only 12 of them before the handler ends.
    RawServer::WriteAll(socket, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n{\"gateways\":");
  });
  Reader reader;
  auto response = APIClient(context_, server.url() + "/v1").GET("/gateways", Params{}, &reader);
  ASSERT_FALSE(response);
  // The status was 200, yet the reader must not be handed half a body: the transfer fails before
  // it gets its turn.
  EXPECT_EQ(reader.calls, 0);
}

}  // namespace
}  // namespace qn::client::api_client

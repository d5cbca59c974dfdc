/*
 * Drives the IAM and UAA token clients over HTTP against a server inside the test and checks both
 * directions: the text of the request a call sends, and the token or error it makes of the reply.
 * A test scripts a reply with Answer, makes a client call, then compares the result and, where the
 * request matters, the text from Seen. A scripted reply stays in force until the next Answer, so
 * several calls may share one. The recorded request is overwritten by each new one, so Seen must
 * be read before the next call.
 */
#include <mutex>

#include <gtest/gtest.h>

#include "sdk/auth/iam/client.h"
#include "sdk/auth/uaa/client.h"
#include "support/https_server.h"

namespace qn::sdk::auth {
namespace {

using qn::testing::ServedReply;
using qn::testing::ServedRequest;
using qn::testing::TestServer;

// An identity service stand-in: answers every request with the scripted
// status and body and remembers what it received.
class IdentityServer {
 public:
  IdentityServer() : server_(TestServer::Http()) {
    // The handler captures this, so it is installed in the constructor body, when the mutex and
    // strings it uses already exist.
    server_->Serve([this](const ServedRequest& request, ServedReply& reply) {
      std::lock_guard lock(mutex_);
      // The body follows the Content-Type line after a single newline, with no blank line as in
      // HTTP; the expected strings below rely on this layout.
      seen_ = request.method + " " + request.path + "\nAuthorization: " + request.Header("Authorization") +
              "\nContent-Type: " + request.Header("Content-Type") + "\n" + request.body;
      reply.status = status_;
      reply.Set(body_, "application/json");
    });
    server_->Start();
  }
  // Both values change under one lock, so a request cannot get the status of one script with the
  // body of another.
  void Answer(int status, std::string body) {
    std::lock_guard lock(mutex_);
    status_ = status;
    body_ = std::move(body);
  }
  std::string Seen() {
    std::lock_guard lock(mutex_);
    return seen_;
  }
  std::string url() const { return server_->url(); }

 private:
  std::unique_ptr<TestServer> server_;
  std::mutex mutex_;
  int status_ = 200;
  std::string body_;
  std::string seen_;
};

class TokenClientsTest : public ::testing::Test {
 protected:
  // Must stay above the clients: their initialisers call server_.url(), and members are built in
  // order of declaration.
  IdentityServer server_;
  iam::Client iam_{{server_.url(), "", "qr", "qr-secret", "cf", ""}, rest::Client()};
  uaa::Client uaa_{{server_.url(), "cf", ""}, rest::Client()};
};

TEST_F(TokenClientsTest, IAMRefreshSendsTheFormWithBasicAuthAndDecodesTheToken) {
  server_.Answer(200, R"({"access_token":"AT","refresh_token":"RT2","token_type":"Bearer","scope":"qor openid",)"
                      R"("expiration":1700000000,"qor_user_id":9007199254740993,"uaa_token":"U"})");
  auto token = iam_.GetToken(iam::RefreshTokenRequest("RT 1"));
  ASSERT_TRUE(token) << token.error().Text();
  // The whole text is compared, so the order of the form fields counts too. The space in "RT 1"
  // arrives as a plus sign.
  EXPECT_EQ(server_.Seen(),
            "POST /identity/token\nAuthorization: Basic cXI6cXItc2VjcmV0\n"
            "Content-Type: application/x-www-form-urlencoded\n"
            "grant_type=refresh_token&refresh_token=RT+1&response_type=cloud_iam");
  EXPECT_EQ(token->AccessToken, "AT");
  EXPECT_EQ(token->RefreshToken, "RT2");
  EXPECT_EQ(token->Expiry.time_since_epoch().count(), 1700000000);
  // This is 2^53 + 1, which a double cannot hold: decoding the id through one would give
  // 9007199254740992.
  EXPECT_EQ(token->QORUserID, 9007199254740993);
  EXPECT_EQ(token->UAAToken, "U");

  // The functions in the list edit the request after its defaults are set: SetResponseType
  // replaces cloud_iam, and the two values are joined by a comma, sent as %2C. Asking for uaa also
  // adds the UAA client fields, which the first request did not have.
  auto request = iam::RefreshTokenRequest("RT", {[](TokenRequest& r) { r.SetResponseType({"cloud_iam", "uaa"}); }});
  ASSERT_TRUE(iam_.GetToken(request));
  EXPECT_TRUE(server_.Seen().ends_with(
      "grant_type=refresh_token&refresh_token=RT&response_type=cloud_iam%2Cuaa&uaa_client_id=cf&uaa_client_secret="));

  // A fractional expiration is not rounded; it fails the whole call, although the access token
  // itself is readable.
  server_.Answer(200, R"({"access_token":"AT","expiration":1700000000.5})");
  EXPECT_FALSE(iam_.GetToken(iam::RefreshTokenRequest("RT")));
}

TEST_F(TokenClientsTest, IAMEndpointAndSecondFactor) {
  server_.Answer(200, R"({"authorization_endpoint":"A","token_endpoint":"T","passcode_endpoint":"P"})");
  auto endpoint = iam_.GetEndpoint();
  ASSERT_TRUE(endpoint);
  EXPECT_EQ(endpoint->TokenURL, "T");
  EXPECT_TRUE(server_.Seen().starts_with("GET /identity/.well-known/openid-configuration\nAuthorization: \n"));

  server_.Answer(200, R"({"authenticationToken":"2FA"})");
  // A request with nothing but a grant type still sends response_type, with no value.
  auto factor = iam_.InitiateQORPhoneFactor(TokenRequest("password"));
  ASSERT_TRUE(factor);
  EXPECT_EQ(*factor, "2FA");
  EXPECT_TRUE(server_.Seen().ends_with("grant_type=password&response_type="));
}

TEST_F(TokenClientsTest, IAMErrorReplies) {
  // clang-format off
  struct Case {
    int status;
    std::string body;
    // The details win over the message when they are not empty: "details" replaces "m" in the
    // second case, while the first falls back to "Token expired". A reply without an errorCode,
    // JSON or not, is quoted whole with its status.
    std::string text;
  } cases[] = {
      {400, R"({"errorCode":"QRNIM0407E","errorMessage":"Token expired","errorDetails":""})",
       "Invalid token: Token expired"},
      {500, R"({"errorCode":"QRNIM0999E","errorMessage":"m","errorDetails":"details"})",
       "Remote server error. Status code: 500, error code: QRNIM0999E, message: details"},
      {400, R"({"errorCode":"QRNIM0400E","requirements":{"code":"QRNIM4001","error":"needs 2FA"}})",
       "External authentication failed. Error code: QRNIM4001, message: needs 2FA"},
      {502, "<html>bad gateway</html>", "Error response from server. Status code: 502; message: <html>bad gateway</html>"},
      {400, R"({"errorMessage":"no code"})", R"(Error response from server. Status code: 400; message: {"errorMessage":"no code"})"},
  };
  // clang-format on
  for (const auto& c : cases) {
    server_.Answer(c.status, c.body);
    auto token = iam_.GetToken(iam::RefreshTokenRequest("RT"));
    ASSERT_FALSE(token);
    EXPECT_EQ(token.error().Text(), c.text);
  }
  // The typed error takes its Description from the details, "gone", not from the message "m".
  server_.Answer(400, R"({"errorCode":"QRNIM0407E","errorMessage":"m","errorDetails":"gone"})");
  EXPECT_EQ(iam_.GetToken(iam::RefreshTokenRequest("RT")).error().As<InvalidTokenError>()->Description, "gone");
}

TEST_F(TokenClientsTest, UAATokensAlwaysCarryAnEmptyScope) {
  server_.Answer(200, R"({"access_token":"UA","refresh_token":"UR","token_type":"bearer","expires_in":599})");
  auto token = uaa_.GetToken(uaa::RefreshTokenRequest("RT"));
  ASSERT_TRUE(token) << token.error().Text();
  EXPECT_EQ(token->AccessToken, "UA");
  EXPECT_EQ(server_.Seen(), "POST /oauth/token\nAuthorization: Basic Y2Y6\nContent-Type: application/x-www-form-urlencoded\n"
                            "grant_type=refresh_token&refresh_token=RT&response_type=uaa&scope=");
  // Answered by the reply scripted above, since only the request differs here.
  ASSERT_TRUE(uaa_.ConnectToIAM("IAMTOKEN"));
  EXPECT_TRUE(server_.Seen().ends_with("grant_type=iam_token&iam_token=IAMTOKEN&response_type=uaa&scope="));

  server_.Answer(200, R"({"access_token":"UA","expires_in":"soon"})");
  EXPECT_FALSE(uaa_.GetToken(uaa::RefreshTokenRequest("RT")));

  // Success here needs no JSON: an empty body with status 200 is enough. The caller's token goes
  // out as the Authorization header unchanged, in place of the client's Basic credentials.
  server_.Answer(200, "");
  EXPECT_TRUE(uaa_.DisconnectIAM("bearer UA"));
  EXPECT_TRUE(server_.Seen().starts_with("POST /oauth/token/disconnect\nAuthorization: bearer UA\n"));
}

TEST_F(TokenClientsTest, UAAErrorReplies) {
  struct Case {
    std::string body;
    std::string text;
  } cases[] = {
      {R"({"error":"invalid-token","error_description":"expired"})", "Invalid token: expired"},
      {R"({"error":"invalid_grant","error_description":"revoked"})", "Invalid grant type: revoked"},
      {R"({"error":"invalid_token","error_description":"x"})",
       "Remote server error. Status code: 401, error code: invalid_token, message: x"},
      {"not json", "Error response from server. Status code: 401; message: not json"},
  };
  for (const auto& c : cases) {
    server_.Answer(401, c.body);
    auto token = uaa_.GetToken(uaa::RefreshTokenRequest("RT"));
    ASSERT_FALSE(token);
    EXPECT_EQ(token.error().Text(), c.text);
    // Both calls get the same scripted reply, so a disconnect must read error bodies just as a
    // token request does.
    EXPECT_EQ(uaa_.DisconnectIAM("bearer x").error().Text(), c.text);
  }
}

}  // namespace
}  // namespace qn::sdk::auth

/*
 * Feeds hand-built tokens to the IAM and UAA claim readers and compares the records they return.
 * The readers have no error result: a token that cannot be decoded gives a default-constructed
 * record, so failure is checked by comparing with an empty one. A null claim is milder and leaves
 * just its own field empty. UnixTime is also tested directly, because its FromJson does signal a
 * bad value to the caller.
 */
#include "sdk/config/token_claims.h"

#include <gtest/gtest.h>

#include "unit/sdk/config/config_fixtures.h"

namespace qn::sdk::config {
namespace {

using testing::Base64URL;
using testing::MakeToken;

TEST(TokenClaims, DecodesEveryIAMClaim) {
  // The array under "unknown" shows that a claim the record has no field for is skipped, whatever
  // its JSON type, and does not spoil the rest.
  std::string token = MakeToken(R"({"iam_id":"IBMid-1","id":"i","realmid":"r","identifier":"idf",
    "given_name":"Ada","family_name":"Lovelace","name":"Ada Lovelace","email":"ada@example.com",
    "account":{"bss":"acc1","qor":"qor1","valid":true},"sub":"ada","sub_type":"ServiceId",
    "iss":"https://iam/identity","grant_type":"password","scope":"openid","exp":1700000000,"unknown":[1]})");
  IAMTokenInfo info = NewIAMTokenInfo(token);
  EXPECT_EQ(info.IAMID, "IBMid-1");
  EXPECT_EQ(info.ID, "i");
  EXPECT_EQ(info.RealmID, "r");
  EXPECT_EQ(info.Identifier, "idf");
  EXPECT_EQ(info.Firstname, "Ada");
  EXPECT_EQ(info.Lastname, "Lovelace");
  EXPECT_EQ(info.Fullname, "Ada Lovelace");
  EXPECT_EQ(info.UserEmail, "ada@example.com");
  EXPECT_EQ(info.Accounts, (AccountsInfo{"acc1", "qor1", true}));
  EXPECT_EQ(info.Subject, "ada");
  EXPECT_EQ(info.SubjectType, "ServiceId");
  EXPECT_EQ(info.Issuer, "https://iam/identity");
  EXPECT_EQ(info.GrantType, "password");
  EXPECT_EQ(info.Scope, "openid");
  EXPECT_EQ(info.Expiry.Seconds(), 1700000000);

  // The stored form "<type> <token>" decodes the same as the bare token.
  EXPECT_EQ(NewIAMTokenInfo("Bearer " + token), info);

  UAATokenInfo uaa = NewUAATokenInfo(MakeToken(R"({"user_name":"ada","email":"a@x","user_id":"u-1","exp":5})"));
  // The braces fill the record by position, so this also fixes the field order: user name, email,
  // user id, expiry.
  EXPECT_EQ(uaa, (UAATokenInfo{"ada", "a@x", "u-1", UnixTime::FromSeconds(5)}));
}

TEST(TokenClaims, UndecodableTokensGiveEmptyClaims) {
  const std::string header = Base64URL(R"({"alg":"none"})");
  // The payload goes in as given, without encoding, so a case can supply text that is not valid
  // base64url.
  auto withPayload = [&](const std::string& payload) { return header + "." + payload + ".sig"; };
  // Most cases carry a readable email or user name, so a half-filled record would be noticed. Each
  // encoding case has a single fault: 15 bytes of claims encode to 20 characters and the extra "A"
  // makes 21, while 16 bytes give 22 and "+/" makes 24, a valid length with the wrong alphabet.
  struct Case {
    const char* name;
    std::string token;
    bool uaaToo = true;  // false where only the IAM record has the faulty claim
  } cases[] = {
      {"empty", ""},
      {"two segments", header + "." + Base64URL(R"({"email":"a@x"})")},
      {"payload of length 4n+1", withPayload(Base64URL(R"({"email":"a@x"})") + "A")},
      {"standard alphabet", withPayload(Base64URL(R"({"email":"a?>x"})") + "+/")},
      {"padding inside", withPayload("eyJl=bWFp")},
      {"payload not JSON", withPayload(Base64URL("email=a@x"))},
      {"payload an array", withPayload(Base64URL(R"(["a@x"])"))},
      {"fractional exp", MakeToken(R"({"email":"a@x","exp":1700000000.5})")},
      {"exponent exp", MakeToken(R"({"email":"a@x","exp":1.7e9})")},
      {"string exp", MakeToken(R"({"email":"a@x","exp":"1700000000"})")},
      {"account a string", MakeToken(R"({"email":"a@x","account":"acc1"})"), false},
      {"email a number", MakeToken(R"({"user_name":"ada","sub":"ada","email":7})")},
  };
  for (const auto& c : cases) {
    // One claim of the wrong type empties the whole record, not just its own field.
    EXPECT_EQ(NewIAMTokenInfo(c.token), IAMTokenInfo{}) << c.name;
    if (c.uaaToo) {
      EXPECT_EQ(NewUAATokenInfo(c.token), UAATokenInfo{}) << c.name;
    }
  }
}

TEST(TokenClaims, PaddingIsRestoredOrAccepted) {
  // Payloads whose unpadded length is 4n+2 and 4n+3, bare and padded.
  for (std::string claims : {R"({"email":"a@x"})", R"({"email":"ab@x"})", R"({"email":"abc@x"})"}) {
    for (bool pad : {false, true}) {
      // The 15, 16 and 17 byte claims encode to 20, 22 and 23 characters. The first needs no
      // padding, the other two need two and one "=".
      std::string token = Base64URL("{}") + "." + Base64URL(claims, pad) + ".s";
      EXPECT_NE(NewIAMTokenInfo(token).UserEmail, "") << claims << " padded=" << pad;
    }
  }
}

TEST(TokenClaims, NullClaimsLeaveFieldsEmpty) {
  IAMTokenInfo info = NewIAMTokenInfo(MakeToken(R"({"email":null,"exp":null,"sub":"ada"})"));
  // The subject proves that the token was decoded and the nulls did not void the record.
  EXPECT_EQ(info.Subject, "ada");
  EXPECT_EQ(info.UserEmail, "");
  EXPECT_EQ(info.Expiry.Seconds(), 0);
}

TEST(UnixTime, ReadsIntegersOnly) {
  using J = nlohmann::json;
  EXPECT_EQ(UnixTime::FromJson(J(1700000000))->Seconds(), 1700000000);
  EXPECT_EQ(UnixTime::FromJson(J(-5))->Seconds(), -5);
  EXPECT_EQ(UnixTime::FromJson(J(nullptr))->Seconds(), 0);
  // 1.5e9 is a whole number, but the JSON parser stores anything with a fraction or exponent as
  // floating point, and that type is refused.
  EXPECT_FALSE(UnixTime::FromJson(J::parse("1.5e9")));
  EXPECT_FALSE(UnixTime::FromJson(J(1.5)));
  EXPECT_FALSE(UnixTime::FromJson(J("1700000000")));
  // The largest unsigned 64-bit value does not fit a signed count of seconds, so it is refused
  // instead of wrapping to -1.
  EXPECT_FALSE(UnixTime::FromJson(J(std::uint64_t{18446744073709551615ULL})));
  // Writing drops the fraction of a second.
  UnixTime t(UnixTime::Clock::time_point(std::chrono::milliseconds(12999)));
  EXPECT_EQ(t.ToJson().dump(), "12");
}

}  // namespace
}  // namespace qn::sdk::config

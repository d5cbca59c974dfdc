/*
 * Reads selected claims from a token's payload into typed records. Both readers take the same
 * path: cut out the payload, parse it as a JSON object, then decode the wanted keys through a
 * field table. A failure at any step ends in a default record, so callers get no reason for it.
 */
#include "sdk/config/token_claims.h"

#include <vector>

#include "sdk/json/fields.h"
#include "sdk/text/base64.h"

namespace qn::sdk::config {
namespace {

using json::BoolField;
using json::StringField;

// Decodes only: no encoder is given. The target changes only once the value has been accepted, and
// null sets it to the instant 0.
json::Field UnixTimeField(std::string_view key, UnixTime& target) {
  return {key, [&target](const json::Value& value) -> Status {
            auto time = UnixTime::FromJson(value);
            if (!time) return std::unexpected(time.error());
            target = *time;
            return {};
          }};
}

}  // namespace

// Takes the text between the first two dots. For "Bearer aa.bb.cc" that is "bb", as the type word
// falls into the first segment and needs no stripping.
std::string DecodeTokenPayload(std::string_view token) {
  size_t first = token.find('.');
  if (first == std::string_view::npos) return "";
  size_t second = token.find('.', first + 1);
  if (second == std::string_view::npos) return "";
  std::string payload(token.substr(first + 1, second - first - 1));
  // Tokens leave out base64 padding, so it is restored here: 6 characters gain "==", 7 gain "=", 8
  // stay as they are. A remainder of 1 fits no base64 text and gets none.
  if (payload.size() % 4 == 2) payload += "==";
  if (payload.size() % 4 == 3) payload += "=";
  return text::Base64Decode(payload, text::Base64Alphabet::kURLSafe).value_or("");
}

IAMTokenInfo NewIAMTokenInfo(std::string_view token) {
  auto object = json::ParseObject(DecodeTokenPayload(token));
  if (!object) return {};
  IAMTokenInfo info;
  auto& a = info.Accounts;
  auto decoded = json::DecodeFields(*object, {
      StringField("iam_id", info.IAMID),
      StringField("id", info.ID),
      StringField("realmid", info.RealmID),
      StringField("identifier", info.Identifier),
      StringField("given_name", info.Firstname),
      StringField("family_name", info.Lastname),
      StringField("name", info.Fullname),
      StringField("email", info.UserEmail),
      json::ObjectField("account", {StringField("bss", a.AccountID), StringField("qor", a.QORAccountID),
                                    BoolField("valid", a.Valid)}),
      StringField("sub", info.Subject),
      StringField("sub_type", info.SubjectType),
      StringField("iss", info.Issuer),
      StringField("grant_type", info.GrantType),
      StringField("scope", info.Scope),
      UnixTimeField("exp", info.Expiry),
  });
  // Claims decoded before a failure are dropped too: an "exp" of "soon" also discards a good
  // email.
  return decoded ? info : IAMTokenInfo{};
}

UAATokenInfo NewUAATokenInfo(std::string_view token) {
  auto object = json::ParseObject(DecodeTokenPayload(token));
  if (!object) return {};
  UAATokenInfo info;
  auto decoded = json::DecodeFields(*object, {
      StringField("user_name", info.Username),
      StringField("email", info.Email),
      StringField("user_id", info.UserGUID),
      UnixTimeField("exp", info.Expiry),
  });
  return decoded ? info : UAATokenInfo{};
}

}  // namespace qn::sdk::config

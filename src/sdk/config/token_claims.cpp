#include "sdk/config/token_claims.h"

#include <array>
#include <vector>

#include "sdk/config/json_fields.h"

namespace qn::sdk::config {
namespace {

// Value of a character of the URL-safe base64 alphabet, or -1.
int Base64URLValue(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '-') return 62;
  if (c == '_') return 63;
  return -1;
}

// Padded URL-safe base64 (RFC 4648 section 5); line breaks are skipped and
// stray bits after the last full byte are ignored.
bool DecodeBase64URL(std::string_view text, std::string& out) {
  std::string chars;
  chars.reserve(text.size());
  for (char c : text) {
    if (c != '\r' && c != '\n') chars += c;
  }
  if (chars.size() % 4 != 0) return false;
  out.clear();
  out.reserve(chars.size() / 4 * 3);
  for (size_t i = 0; i < chars.size(); i += 4) {
    const bool last = i + 4 == chars.size();
    std::array<int, 4> v{};
    int padding = 0;
    for (int k = 0; k < 4; ++k) {
      char c = chars[i + k];
      if (c == '=') {
        if (!last || k < 2) return false;
        ++padding;
        v[k] = 0;
      } else {
        if (padding > 0) return false;  // data after padding
        v[k] = Base64URLValue(c);
        if (v[k] < 0) return false;
      }
    }
    unsigned bits = (unsigned(v[0]) << 18) | (unsigned(v[1]) << 12) | (unsigned(v[2]) << 6) | unsigned(v[3]);
    out += static_cast<char>((bits >> 16) & 0xFF);
    if (padding < 2) out += static_cast<char>((bits >> 8) & 0xFF);
    if (padding < 1) out += static_cast<char>(bits & 0xFF);
  }
  return true;
}

Field UnixTimeField(std::string_view key, UnixTime& target) {
  return {key, [&target](const JsonIn& value) -> Status {
            auto time = UnixTime::FromJson(value);
            if (!time) return std::unexpected(time.error());
            target = *time;
            return {};
          }};
}

}  // namespace

std::string DecodeTokenPayload(std::string_view token) {
  size_t first = token.find('.');
  if (first == std::string_view::npos) return "";
  size_t second = token.find('.', first + 1);
  if (second == std::string_view::npos) return "";
  std::string payload(token.substr(first + 1, second - first - 1));
  if (payload.size() % 4 == 2) payload += "==";
  if (payload.size() % 4 == 3) payload += "=";
  std::string decoded;
  if (!DecodeBase64URL(payload, decoded)) return "";
  return decoded;
}

IAMTokenInfo NewIAMTokenInfo(std::string_view token) {
  auto object = ParseObject(DecodeTokenPayload(token));
  if (!object) return {};
  IAMTokenInfo info;
  auto decodeAccount = [&info](const JsonIn& v) {
    auto& a = info.Accounts;
    return DecodeFields(v, {StringField("bss", a.AccountID), StringField("qor", a.QORAccountID),
                            BoolField("valid", a.Valid)});
  };
  auto decoded = DecodeFields(*object, {
      StringField("iam_id", info.IAMID),
      StringField("id", info.ID),
      StringField("realmid", info.RealmID),
      StringField("identifier", info.Identifier),
      StringField("given_name", info.Firstname),
      StringField("family_name", info.Lastname),
      StringField("name", info.Fullname),
      StringField("email", info.UserEmail),
      ObjectField("account", decodeAccount),
      StringField("sub", info.Subject),
      StringField("sub_type", info.SubjectType),
      StringField("iss", info.Issuer),
      StringField("grant_type", info.GrantType),
      StringField("scope", info.Scope),
      UnixTimeField("exp", info.Expiry),
  });
  return decoded ? info : IAMTokenInfo{};
}

UAATokenInfo NewUAATokenInfo(std::string_view token) {
  auto object = ParseObject(DecodeTokenPayload(token));
  if (!object) return {};
  UAATokenInfo info;
  auto decoded = DecodeFields(*object, {
      StringField("user_name", info.Username),
      StringField("email", info.Email),
      StringField("user_id", info.UserGUID),
      UnixTimeField("exp", info.Expiry),
  });
  return decoded ? info : UAATokenInfo{};
}

}  // namespace qn::sdk::config

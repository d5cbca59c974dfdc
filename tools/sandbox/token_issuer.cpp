/*
 * Issues signed access tokens and random refresh tokens, and later recognises them by looking up
 * their SHA-256 digest in two maps. Issue creates a pair and records both, Refresh trades a
 * refresh token for a new pair through Issue, and Check decides from the stored record alone,
 * without parsing the token or verifying its signature. The maps are shared under mutex_, while
 * the account, lifetime, issuer and signing key are set in the constructor and not changed
 * afterwards. Save and Load carry the maps over a restart.
 */
#include "sandbox/token_issuer.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "common/random_ids.h"
#include "sdk/text/base64.h"

namespace qn::tools::sandbox {
namespace {

// The unpadded URL-safe base64 of the parts of a token.
std::string Base64URL(std::string_view bytes) {
  return sdk::text::Base64Encode(bytes, sdk::text::Base64Alphabet::kURLSafe, sdk::text::Base64Padding::kUnpadded);
}

// SHA-256 gives 32 bytes, which become 43 characters without padding. Being plain text, the result
// can serve both as map key and as JSON object key in Save.
std::string Digest(const std::string& token) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(token.data(), token.size(), out, &size, EVP_sha256(), nullptr);
  return Base64URL(std::string_view(reinterpret_cast<char*>(out), size));
}

std::string Hmac(const std::string& key, const std::string& data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
       reinterpret_cast<const unsigned char*>(data.data()), data.size(), out, &size);
  // These are raw bytes that may include zeros, so the length is passed explicitly; MakeJwt
  // encodes them.
  return std::string(reinterpret_cast<char*>(out), size);
}

const char* KindName(TokenKind kind) { return kind == TokenKind::kIam ? "iam" : "uaa"; }
// Names other than "uaa", including the empty default that Load passes for a missing kind, count
// as kIam.
TokenKind KindFromName(const std::string& name) { return name == "uaa" ? TokenKind::kUaa : TokenKind::kIam; }

}  // namespace

long long UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// The signing key is new for each object and Save does not include it. Tokens restored by Load
// still pass Check, because that depends on their digest and not on the signature.
TokenIssuer::TokenIssuer(Account account, std::chrono::seconds lifetime, std::string issuer)
    : account_(std::move(account)), lifetime_(lifetime), issuer_(std::move(issuer)), signing_key_(RandomHex(32)) {}

std::string TokenIssuer::MakeJwt(TokenKind kind, const std::string& email, long long now,
                                 long long expiration) const {
  // The ordered type keeps the claims in the order written here; plain nlohmann::json would sort
  // them by key.
  nlohmann::ordered_json claims;
  if (kind == TokenKind::kIam) {
    claims = {{"iam_id", "ZFID-" + account_.guid.substr(0, 8)},
              {"id", "ZFID-" + account_.guid.substr(0, 8)},
              {"realmid", "ZFID"},
              {"jti", RandomUuid()},
              {"identifier", email},
              {"given_name", "Sandbox"},
              {"family_name", "User"},
              {"name", "Sandbox User"},
              {"email", email},
              {"sub", email},
              {"sub_type", "user"},
              {"account", {{"valid", true}, {"bss", account_.guid}, {"qor", "2400001"}}},
              {"account_name", account_.name},
              {"iat", now},
              {"exp", expiration},
              {"iss", issuer_ + "/identity"},
              {"grant_type", "password"},
              {"scope", "qor openid"},
              {"client_id", "qr"}};
  } else {
    claims = {{"jti", RandomUuid()},           {"sub", RandomUuid()},   {"scope", {"cloud_controller.read"}},
              {"client_id", "cf"},             {"user_id", account_.guid}, {"user_name", email},
              {"email", email},                {"iat", now},            {"exp", expiration},
              {"iss", issuer_ + "/oauth/token"}};
  }
  std::string header = Base64URL(R"({"alg":"HS256","typ":"JWT"})");
  std::string payload = Base64URL(claims.dump());
  // As JWT requires, the signature covers the encoded header and payload joined by a dot, not the
  // raw JSON.
  std::string signing_input = header + "." + payload;
  return signing_input + "." + Base64URL(Hmac(signing_key_, signing_input));
}

IssuedTokens TokenIssuer::Issue(TokenKind kind, const std::string& email) {
  // The clock is read once, so the iat and exp claims, the returned expiration and the stored
  // record agree. With now at 1000 and a lifetime of 3600, all three expirations are 4600.
  long long now = UnixNow();
  IssuedTokens tokens;
  tokens.lifetime = lifetime_.count();
  tokens.expiration = now + tokens.lifetime;
  tokens.access_token = MakeJwt(kind, email, now, tokens.expiration);
  tokens.refresh_token = RandomHex(32);
  std::lock_guard lock(mutex_);
  access_[Digest(tokens.access_token)] = {kind, email, tokens.expiration};
  refresh_[Digest(tokens.refresh_token)] = {kind, email};
  return tokens;
}

std::optional<IssuedTokens> TokenIssuer::Refresh(TokenKind kind, const std::string& refresh_token) {
  std::string email;
  {
    std::lock_guard lock(mutex_);
    auto it = refresh_.find(Digest(refresh_token));
    // A token presented for the wrong kind is refused before the erase, so it remains usable for
    // its own kind.
    if (it == refresh_.end() || it->second.kind != kind) return std::nullopt;
    email = it->second.email;
    // Lookup and erase happen under one lock, so two simultaneous requests cannot both use the
    // token. The e-mail is copied first because the erase destroys the record.
    refresh_.erase(it);
  }
  return Issue(kind, email);
}

AccessCheck TokenIssuer::Check(TokenKind kind, const std::string& access_token, std::string* email) {
  std::lock_guard lock(mutex_);
  auto it = access_.find(Digest(access_token));
  // A token of the other kind is reported as unknown, even if it has also expired.
  if (it == access_.end() || it->second.kind != kind) return AccessCheck::kUnknown;
  // The expiry second itself is already too late: an expiration of 4600 is valid at 4599 and
  // expired at 4600.
  if (it->second.expiration <= UnixNow()) return AccessCheck::kExpired;
  if (email) *email = it->second.email;
  return AccessCheck::kValid;
}

void TokenIssuer::ExpireAll() {
  std::lock_guard lock(mutex_);
  // Changes the stored records and not the exp claim inside the tokens, which still shows the old
  // time. Refresh tokens are untouched, so clients can renew.
  for (auto& [digest, record] : access_) record.expiration = 0;
}

nlohmann::json TokenIssuer::Save() const {
  std::lock_guard lock(mutex_);
  nlohmann::json access = nlohmann::json::object(), refresh = nlohmann::json::object();
  for (const auto& [digest, r] : access_) {
    access[digest] = {{"kind", KindName(r.kind)}, {"email", r.email}, {"expiration", r.expiration}};
  }
  for (const auto& [digest, r] : refresh_) refresh[digest] = {{"kind", KindName(r.kind)}, {"email", r.email}};
  return {{"access", access}, {"refresh", refresh}};
}

// Adds to the maps and replaces records with the same digest. Missing fields get defaults; an
// access record without an expiration gets 0 and so counts as expired.
void TokenIssuer::Load(const nlohmann::json& saved) {
  std::lock_guard lock(mutex_);
  const nlohmann::json access = saved.value("access", nlohmann::json::object());
  const nlohmann::json refresh = saved.value("refresh", nlohmann::json::object());
  for (const auto& [digest, r] : access.items()) {
    // The LL suffix matters: value() returns the type of its default, so a plain 0 would read the
    // time as an int.
    access_[digest] = {KindFromName(r.value("kind", "")), r.value("email", ""), r.value("expiration", 0LL)};
  }
  for (const auto& [digest, r] : refresh.items()) {
    refresh_[digest] = {KindFromName(r.value("kind", "")), r.value("email", "")};
  }
}

}  // namespace qn::tools::sandbox

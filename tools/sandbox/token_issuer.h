// The identity services' tokens: JWT-shaped access tokens whose claims carry
// the user's e-mail, the account and an expiry, and opaque single-use refresh
// tokens. Only digests of the tokens are kept, so a saved state file holds no
// usable credential.
#pragma once

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace qn::tools::sandbox {

struct Account {
  std::string guid;
  std::string name;
};

struct IssuedTokens {
  std::string access_token;
  std::string refresh_token;
  long long expiration = 0;  // Unix seconds
  long long lifetime = 0;    // seconds
};

enum class TokenKind { kIam, kUaa };

enum class AccessCheck { kValid, kUnknown, kExpired };

class TokenIssuer {
 public:
  TokenIssuer(Account account, std::chrono::seconds lifetime, std::string issuer);

  IssuedTokens Issue(TokenKind kind, const std::string& email);
  // Exchanges a refresh token of the given kind for new tokens; the old one is
  // used up. Empty when the token is unknown or was used already.
  std::optional<IssuedTokens> Refresh(TokenKind kind, const std::string& refresh_token);
  // Checks an access token; fills `email` for a valid one.
  AccessCheck Check(TokenKind kind, const std::string& access_token, std::string* email = nullptr);
  // Makes every access token issued so far expired (tests use it to force a renewal).
  void ExpireAll();

  const Account& account() const { return account_; }
  std::chrono::seconds lifetime() const { return lifetime_; }

  nlohmann::json Save() const;
  void Load(const nlohmann::json& saved);

 private:
  struct AccessRecord {
    TokenKind kind;
    std::string email;
    long long expiration;
  };
  struct RefreshRecord {
    TokenKind kind;
    std::string email;
  };
  std::string MakeJwt(TokenKind kind, const std::string& email, long long now, long long expiration) const;

  Account account_;
  std::chrono::seconds lifetime_;
  std::string issuer_;
  std::string signing_key_;
  mutable std::mutex mutex_;
  std::map<std::string, AccessRecord> access_;    // by digest
  std::map<std::string, RefreshRecord> refresh_;  // by digest
};

// Seconds since the epoch, now.
long long UnixNow();

}  // namespace qn::tools::sandbox

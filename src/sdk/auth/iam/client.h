// The client of the cloud's identity and access service: tokens, the
// service's endpoint discovery, and the start of a phone second factor.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "sdk/auth/errors.h"
#include "sdk/auth/token_request.h"
#include "sdk/rest/client.h"

namespace qn::sdk::auth::iam {

struct Config {
  std::string IAMEndpoint;
  std::string TokenEndpoint;  // empty: IAMEndpoint + "/identity/token"
  std::string ClientID;
  std::string ClientSecret;
  std::string UAAClientID;      // passed through to the service with the "uaa" response type
  std::string UAAClientSecret;
};

struct Token {
  std::string AccessToken;
  std::string RefreshToken;
  std::string TokenType;
  std::string Scope;
  std::chrono::sys_seconds Expiry{};  // "expiration", integer Unix seconds
  std::string UAAToken;
  std::string UAARefreshToken;
  std::int64_t QORUserID = 0;
  std::string QORToken;
};

struct Endpoint {
  std::string AuthURL;
  std::string TokenURL;
  std::string PasscodeURL;
};

struct Requirement {
  std::string ErrorCode;     // "code"
  std::string ErrorMessage;  // "error"
};

// The service's error body.
struct APIError {
  std::string ErrorCode;
  std::string ErrorMessage;
  std::string ErrorDetails;
  Requirement Requirements;
};

class Interface {
 public:
  virtual ~Interface() = default;
  virtual Result<Token> GetToken(const TokenRequest& request) = 0;
  virtual Result<Endpoint> GetEndpoint() = 0;
  // The authentication token of a second-factor exchange.
  virtual Result<std::string> InitiateQORPhoneFactor(const TokenRequest& request) = 0;
};

class Client final : public Interface {
 public:
  Client(Config config, rest::Client client) : config_(std::move(config)), client_(std::move(client)) {}

  Result<Token> GetToken(const TokenRequest& request) override;
  Result<Endpoint> GetEndpoint() override;
  Result<std::string> InitiateQORPhoneFactor(const TokenRequest& request) override;

 private:
  Status Send(rest::Request& request, const rest::Target& success);
  Config config_;
  rest::Client client_;
};

inline TokenRequest RefreshTokenRequest(const std::string& refresh_token, const std::vector<TokenOption>& options = {}) {
  return auth::RefreshTokenRequest(refresh_token, options);
}

// The typed error for a REST failure carrying the service's error body;
// anything else comes back unchanged.
Error MapError(const Error& error);

}  // namespace qn::sdk::auth::iam

// The client of the Cloud Foundry user account and authentication service:
// tokens, and the link between a UAA session and an IAM one.
#pragma once

#include <string>

#include "sdk/auth/errors.h"
#include "sdk/auth/token_request.h"
#include "sdk/rest/client.h"

namespace qn::sdk::auth::uaa {

struct Config {
  std::string UAAEndpoint;
  std::string ClientID;
  std::string ClientSecret;
};

struct Token {
  std::string AccessToken;
  std::string RefreshToken;
  std::string TokenType;
  std::string Scope;
};

// The service's error body.
struct APIError {
  std::string ErrorCode;    // "error"
  std::string Description;  // "error_description"
};

class Interface {
 public:
  virtual ~Interface() = default;
  virtual Result<Token> GetToken(const TokenRequest& request) = 0;
  virtual Result<Token> ConnectToIAM(const std::string& iam_access_token) = 0;
  virtual Status DisconnectIAM(const std::string& uaa_token) = 0;
};

class Client final : public Interface {
 public:
  Client(Config config, rest::Client client) : config_(std::move(config)), client_(std::move(client)) {}

  Result<Token> GetToken(const TokenRequest& request) override;
  Result<Token> ConnectToIAM(const std::string& iam_access_token) override;
  // `uaa_token` is sent as the Authorization value exactly as given.
  Status DisconnectIAM(const std::string& uaa_token) override;

 private:
  Config config_;
  rest::Client client_;
};

inline TokenRequest RefreshTokenRequest(const std::string& refresh_token, const std::vector<TokenOption>& options = {}) {
  return auth::RefreshTokenRequest(refresh_token, options);
}

// The typed error for a REST failure carrying the service's error body;
// anything else comes back unchanged.
Error MapError(const Error& error);

}  // namespace qn::sdk::auth::uaa

// The identity services' failures that callers tell apart: a token the
// service no longer accepts, a grant it refuses, a failure it reports with
// an error code, and a failed external (second-factor) authentication.
#pragma once

#include <string>

#include "sdk/error.h"

namespace qn::sdk::auth {

class InvalidTokenError : public ErrorRecord {
 public:
  explicit InvalidTokenError(std::string description) : Description(std::move(description)) {}
  std::string Text() const override;
  std::string Description;
};

class InvalidGrantTypeError : public ErrorRecord {
 public:
  explicit InvalidGrantTypeError(std::string description) : Description(std::move(description)) {}
  std::string Text() const override;
  std::string Description;
};

class ServerError : public ErrorRecord {
 public:
  ServerError(int status_code, std::string error_code, std::string description)
      : StatusCode(status_code), ErrorCode(std::move(error_code)), Description(std::move(description)) {}
  std::string Text() const override;
  int StatusCode;
  std::string ErrorCode;
  std::string Description;
};

class ExternalAuthenticationError : public ErrorRecord {
 public:
  ExternalAuthenticationError(std::string error_code, std::string error_message)
      : ErrorCode(std::move(error_code)), ErrorMessage(std::move(error_message)) {}
  std::string Text() const override;
  std::string ErrorCode;
  std::string ErrorMessage;
};

}  // namespace qn::sdk::auth

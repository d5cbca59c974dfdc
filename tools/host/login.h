// Logging in: a password grant at the identity service, whose tokens and the
// account named in the access token's claims become the stored session.
#pragma once

#include <string>

#include "sdk/error.h"

namespace qn::tools::host {

struct LoginRequest {
  std::string identity_url;  // e.g. https://127.0.0.1:8443
  std::string ca_file;       // certificate authority to trust; empty: the system's
  std::string user;
  std::string password;
  std::string region;
};

struct Session {
  std::string token_type;
  std::string access_token;
  std::string refresh_token;
  std::string uaa_token;
  std::string uaa_refresh_token;
  std::string account_guid;
  std::string account_name;
  std::string email;
};

sdk::Result<Session> RequestSession(const LoginRequest& request);

// Writes the session into the main and side files (keeping the user's
// locale, trace and colour settings).
sdk::Status StoreSession(const LoginRequest& request, const Session& session);

// Empties the stored tokens, account and resource group.
sdk::Status ClearSession();

}  // namespace qn::tools::host

// The claims inside a stored access token, read without a server and without
// checking the signature. Decoding never fails: a token that cannot be read
// gives a record whose every field is empty, never a partly filled one.
#pragma once

#include <string>
#include <string_view>

#include "sdk/config/unix_time.h"

namespace qn::sdk::config {

struct AccountsInfo {
  std::string AccountID;     // bss
  std::string QORAccountID;  // qor
  bool Valid = false;        // valid
  bool operator==(const AccountsInfo&) const = default;
};

struct IAMTokenInfo {
  std::string IAMID;        // iam_id
  std::string ID;           // id
  std::string RealmID;      // realmid
  std::string Identifier;   // identifier
  std::string Firstname;    // given_name
  std::string Lastname;     // family_name
  std::string Fullname;     // name
  std::string UserEmail;    // email
  AccountsInfo Accounts;    // account
  std::string Subject;      // sub
  std::string SubjectType;  // sub_type; "ServiceId" for a service id login
  std::string Issuer;       // iss
  std::string GrantType;    // grant_type
  std::string Scope;        // scope
  UnixTime Expiry;          // exp
  bool operator==(const IAMTokenInfo&) const = default;
};

struct UAATokenInfo {
  std::string Username;  // user_name
  std::string Email;     // email
  std::string UserGUID;  // user_id
  UnixTime Expiry;       // exp
  bool operator==(const UAATokenInfo&) const = default;
};

// `token` may be the bare token or the stored "<type> <token>" form.
IAMTokenInfo NewIAMTokenInfo(std::string_view token);
UAATokenInfo NewUAATokenInfo(std::string_view token);

// The decoded payload (second segment) of a token, or "" when the token has
// fewer than three segments or the payload is not URL-safe base64.
std::string DecodeTokenPayload(std::string_view token);

}  // namespace qn::sdk::config

// The host's Cloud Foundry side file: the typed record with its file form and
// raw image. Only files of format version 3 are read; an older file reads as
// empty and is replaced at its next save.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sdk/config/qr_config_data.h"
#include "sdk/config/session_records.h"
#include "sdk/error.h"

namespace qn::sdk::config {

inline constexpr int kCFConfigVersion = 3;
inline constexpr const char* kCFCommunityRepoName = "CF-Community";
inline constexpr const char* kCFCommunityRepoURL = "https://plugins.cloudfoundry.org";

struct CFConfigData {
  int ConfigVersion = 0;
  std::string Target;
  std::string APIVersion;
  std::string AuthorizationEndpoint;
  std::string LoggregatorEndpoint;
  std::string DopplerEndpoint;
  std::string UaaEndpoint;
  std::string RoutingAPIEndpoint;
  std::string AccessToken;  // "<type> <token>"
  std::string RefreshToken;
  std::string UAAOAuthClient;
  std::string UAAOAuthClientSecret;
  std::string SSHOAuthClient;
  config::OrganizationFields OrganizationFields;
  config::SpaceFields SpaceFields;
  bool SSLDisabled = false;
  std::uint64_t AsyncTimeout = 0;
  std::string Trace;
  std::string ColorEnabled;
  std::string Locale;
  PluginRepoList PluginRepos;
  std::string MinCLIVersion;
  std::string MinRecommendedCLIVersion;

  nlohmann::json raw = nlohmann::json::object();
};

// The record as the file holds it, with ConfigVersion 3.
nlohmann::ordered_json EncodeCFConfig(const CFConfigData& data);

// Fills `data` from file content. A file whose ConfigVersion is not 3 empties
// the record and its raw image, and counts as success. On failure `data` is
// unchanged.
Status DecodeCFConfig(std::string_view content, CFConfigData& data);

}  // namespace qn::sdk::config

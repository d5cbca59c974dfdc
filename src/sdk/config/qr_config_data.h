// The host's main configuration file: the typed record with its file form,
// and the raw image that keeps every key of the file, known or not.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/config/session_records.h"
#include "sdk/error.h"

namespace qn::sdk::config {

struct PluginRepo {
  std::string Name;
  std::string URL;
  bool operator==(const PluginRepo&) const = default;
};

// nullopt is written as null, an empty list as [].
using PluginRepoList = std::optional<std::vector<PluginRepo>>;

struct QRConfigData {
  std::string APIEndpoint;
  std::string ConsoleEndpoint;
  std::string CloudType;
  std::string CloudName;
  std::string Region;
  std::string RegionID;
  std::string IAMEndpoint;
  std::string IAMToken;  // "<type> <token>", the whole authorisation header value
  std::string IAMRefreshToken;
  config::Account Account;
  config::ResourceGroup ResourceGroup;
  bool PAXETargeted = false;
  std::string PAXEEnvID;
  PluginRepoList PluginRepos;
  bool SSLDisabled = false;
  std::string Locale;
  std::string Trace;
  std::string ColorEnabled;
  std::int32_t HTTPTimeout = 0;
  std::string CLIInfoEndpoint;
  bool CheckCLIVersionDisabled = false;
  bool UsageStatsDisabled = false;
  std::string SDKVersion;
  std::int64_t UpdateCheckInterval = 0;  // nanoseconds
  std::int64_t UpdateRetryCheckInterval = 0;
  std::int64_t UpdateNotificationInterval = 0;

  // Every key of the file as last read or saved; never a key itself.
  nlohmann::json raw = nlohmann::json::object();
};

// The typed record as the file holds it: every key, in the order above.
nlohmann::ordered_json EncodeQRConfig(const QRConfigData& data);

// Fills `data` from file content: absent keys keep their values, and the raw
// image becomes the file's keys. On failure `data` is unchanged.
Status DecodeQRConfig(std::string_view content, QRConfigData& data);

// The typed record of file content, without its raw image, read without
// building the file's document: only when DecodeQRConfig would decode it
// without a failure, none otherwise (DecodeQRConfig then says why).
std::optional<QRConfigData> DecodeQRConfigQuickly(std::string_view content);

}  // namespace qn::sdk::config

/*
 * Finds the configuration folder from the environment and holds each session file in memory as one
 * ordered JSON object. A ConfigFile starts filled with its schema's defaults; Load lays the saved
 * values over them, Set changes single keys and Save writes the whole object back. Callers
 * therefore need Load before Set and Save, or the user's other settings would be overwritten with
 * defaults. Paths are worked out from the environment each time they are asked for, not cached.
 */
#include "host/config_files.h"

#include <strings.h>

#include <cstdlib>
#include <filesystem>

#include "common/atomic_file.h"
#include "sdk/json/writer.h"

namespace qn::tools::host {
namespace {

using Ordered = nlohmann::ordered_json;

// An unset variable and an empty one both give an empty string, so the fallbacks below treat them
// alike.
std::string EnvValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The first non-empty source wins. HOMEDRIVE and HOMEPATH are joined, so that step is passed over
// only when both are empty. With no variable set the result is empty, and ConfigDir then builds a
// path relative to the working directory.
std::string HomeDir() {
  std::string home = EnvValue("ZEFRACLOUD_HOME");
  if (home.empty()) home = EnvValue("TESMOR_HOME");
  if (home.empty()) home = EnvValue("HOMEDRIVE") + EnvValue("HOMEPATH");
  if (home.empty()) home = EnvValue("USERPROFILE");
  if (home.empty()) home = EnvValue("HOME");
  return home;
}

Ordered AccountRecord() { return {{"GUID", ""}, {"Name", ""}, {"Owner", ""}}; }
Ordered ResourceGroupRecord() {
  return {{"GUID", ""}, {"Name", ""}, {"State", ""}, {"Default", false}, {"QuotaID", ""}};
}

// ColorEnabled and Trace hold text, not booleans, which is why the config command stores the words
// "true" and "false" as strings.
ConfigFile::Schema MainSchema() {
  return {{"APIEndpoint", ""},        {"ConsoleEndpoint", ""},
          {"CloudType", ""},          {"CloudName", ""},
          {"Region", ""},             {"RegionID", ""},
          {"IAMEndpoint", ""},        {"IAMToken", ""},
          {"IAMRefreshToken", ""},    {"Account", AccountRecord()},
          {"ResourceGroup", ResourceGroupRecord()}, {"PAXETargeted", false},
          {"PAXEEnvID", ""},          {"PluginRepos", nullptr},
          {"SSLDisabled", false},     {"Locale", ""},
          {"Trace", ""},              {"ColorEnabled", ""},
          {"HTTPTimeout", 0},         {"CLIInfoEndpoint", ""},
          {"CheckCLIVersionDisabled", false}, {"UsageStatsDisabled", false},
          {"SDKVersion", ""},         {"UpdateCheckInterval", 0},
          {"UpdateRetryCheckInterval", 0}, {"UpdateNotificationInterval", 0}};
}

ConfigFile::Schema CFSchema() {
  Ordered quota = {{"name", ""},           {"memory_limit", 0},   {"instance_memory_limit", 0},
                   {"total_routes", 0},    {"total_services", 0}, {"non_basic_services_allowed", false},
                   {"app_instance_limit", 0}};
  // ConfigVersion appears in this schema and not in the main one; Load relies on that to recognise
  // the side file.
  return {{"ConfigVersion", 3},
          {"Target", ""},
          {"APIVersion", ""},
          {"AuthorizationEndpoint", ""},
          {"LoggregatorEndpoint", ""},
          {"DopplerEndpoint", ""},
          {"UaaEndpoint", ""},
          {"RoutingAPIEndpoint", ""},
          {"AccessToken", ""},
          {"RefreshToken", ""},
          {"UAAOAuthClient", "cf"},
          {"UAAOAuthClientSecret", ""},
          {"SSHOAuthClient", ""},
          {"OrganizationFields", {{"GUID", ""}, {"Name", ""}, {"QuotaDefinition", quota}}},
          {"SpaceFields", {{"GUID", ""}, {"Name", ""}, {"AllowSSH", false}}},
          {"SSLDisabled", false},
          {"AsyncTimeout", 0},
          {"Trace", ""},
          {"ColorEnabled", ""},
          {"Locale", ""},
          {"PluginRepos", Ordered::array({{{"Name", "CF-Community"}, {"URL", "https://plugins.cloudfoundry.org"}}})},
          {"MinCLIVersion", ""},
          {"MinRecommendedCLIVersion", ""}};
}

}  // namespace

std::string ConfigDir() {
  std::string dir = EnvValue("ZEFRACLOUD_CONFIG_HOME");
  if (!dir.empty()) return dir;
  std::filesystem::path home(HomeDir());
  // Passing an error code keeps exists() from throwing; a folder that cannot be examined counts as
  // absent.
  std::error_code ec;
  if (std::filesystem::exists(home / ".zefracloud", ec)) return (home / ".zefracloud").string();
  if (std::filesystem::exists(home / ".tesmor", ec)) return (home / ".tesmor").string();
  return (home / ".zefracloud").string();
}

std::string MainConfigPath() { return ConfigDir() + "/config.json"; }
std::string CFConfigPath() { return ConfigDir() + "/.cf/config.json"; }
std::string PluginsDir() { return ConfigDir() + "/plugins"; }

// ordered_json keeps keys in the order of insertion, so filling it from the schema fixes the key
// order that Save writes.
ConfigFile::ConfigFile(std::string path, Schema schema) : path_(std::move(path)), schema_(std::move(schema)) {
  values_ = Ordered::object();
  for (const auto& [key, value] : schema_) values_[key] = value;
}

ConfigFile ConfigFile::Main() { return ConfigFile(MainConfigPath(), MainSchema()); }

ConfigFile ConfigFile::CloudFoundry() { return ConfigFile(CFConfigPath(), CFSchema()); }

sdk::Status ConfigFile::Load() {
  std::error_code ec;
  existed_ = std::filesystem::exists(path_, ec);
  // A missing file is not an error: the defaults stay in place and existed() reports false.
  if (!existed_) return {};
  auto text = ReadWholeFile(path_);
  if (!text) return sdk::Fail(text.error());
  // With exceptions turned off, malformed text gives a discarded value, which the next check
  // rejects together with arrays and plain values.
  Ordered saved = Ordered::parse(*text, nullptr, false);
  if (!saved.is_object()) return sdk::Fail(path_ + " is not a JSON object");
  // Walking the schema's keys instead of the saved ones is what drops unknown keys and keeps the
  // default for a key the file lacks.
  for (auto& [key, value] : values_.items()) {
    // Only a side file that did not exist yet starts with the default repository.
    if (values_.contains("ConfigVersion") && key == "PluginRepos") value = nullptr;
    auto found = saved.find(key);
    if (found == saved.end()) {
      // Without an exact match, a saved "iamtoken" fills IAMToken, for example. The loop does not
      // stop at the first hit, so among several such spellings the last one wins.
      for (auto it = saved.begin(); it != saved.end(); ++it) {
        if (strcasecmp(it.key().c_str(), key.c_str()) == 0) found = it;
      }
    }
    // The saved value is taken whatever its JSON type, so callers of Get must check the type
    // before converting it.
    if (found != saved.end()) value = *found;
  }
  return {};
}

// Throws for a key the object does not hold.
const Ordered& ConfigFile::Get(const std::string& key) const { return values_.at(key); }

// A key outside the schema would be appended and saved, then dropped by the next Load.
void ConfigFile::Set(const std::string& key, Ordered value) { values_[key] = std::move(value); }

sdk::Status ConfigFile::Save() const {
  auto text = sdk::json::Write(values_, 2);
  if (!text) return sdk::Fail(text.error());
  return WriteFileAtomically(path_, *text, 0600, 0700);
}

}  // namespace qn::tools::host

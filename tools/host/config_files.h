// The host's configuration folder and its two session files: the main
// "config.json" and the Cloud Foundry side file ".cf/config.json". Each file
// is written whole, every key in its fixed order, two-blank indented, without
// a newline at the end, mode 0600 in folders of mode 0700, through a
// temporary file and a rename.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/error.h"

namespace qn::tools::host {

// The configuration folder: ZEFRACLOUD_CONFIG_HOME when set; otherwise, in
// the home folder (ZEFRACLOUD_HOME, TESMOR_HOME, or the user's), ".zefracloud"
// when it exists, else ".tesmor" when that exists, else ".zefracloud" (which
// the host creates on its first save).
std::string ConfigDir();
std::string MainConfigPath();
std::string CFConfigPath();
std::string PluginsDir();

class ConfigFile {
 public:
  using Schema = std::vector<std::pair<std::string, nlohmann::ordered_json>>;  // key, default

  static ConfigFile Main();
  static ConfigFile CloudFoundry();

  // Reads the file when it exists; keys are matched exactly, then without
  // regard to letter case; unknown keys are dropped.
  sdk::Status Load();
  bool existed() const { return existed_; }
  const nlohmann::ordered_json& Get(const std::string& key) const;
  void Set(const std::string& key, nlohmann::ordered_json value);
  sdk::Status Save() const;

 private:
  ConfigFile(std::string path, Schema schema);
  std::string path_;
  Schema schema_;
  nlohmann::ordered_json values_;
  bool existed_ = false;
};

}  // namespace qn::tools::host

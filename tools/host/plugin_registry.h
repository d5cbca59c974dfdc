// Installed plugins: each lives in its own folder under the configuration
// folder's "plugins", named after the plugin; the metadata it answered to
// "SendMetadata" at installation is kept in "plugins/config.json".
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/error.h"

namespace qn::tools::host {

struct InstalledPlugin {
  std::string name;
  std::string location;  // the executable
  nlohmann::ordered_json metadata;
};

// Checks that a "SendMetadata" answer is a plugin description the host can use.
sdk::Status ValidateMetadata(const nlohmann::ordered_json& metadata);

// Runs the executable with "SendMetadata", checks the answer, copies the
// executable into the plugin's folder and records the metadata.
sdk::Result<InstalledPlugin> InstallPlugin(const std::string& executable);

std::vector<InstalledPlugin> InstalledPlugins();

// The plugin that offers the namespace word, if any.
std::optional<InstalledPlugin> PluginForNamespace(const std::string& word);

}  // namespace qn::tools::host

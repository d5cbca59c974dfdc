// Start-up: the host runs the plugin either with the single argument
// "SendMetadata", to learn what it offers, or with a command line to run.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "sdk/plugin/plugin.h"

namespace qn::sdk::plugin {

// Builds the context of the plugin of the given name over the host's state.
using ContextFactory = std::function<std::unique_ptr<PluginContext>(const std::string& plugin_name)>;

// The context of a real run.
std::unique_ptr<PluginContext> InitPluginContext(const std::string& plugin_name);

// Whether `args` asks for metadata mode: exactly {"SendMetadata"}.
bool IsMetadataRequest(const std::vector<std::string>& args);

// Metadata mode when `args` is exactly {"SendMetadata"}: writes the metadata
// document to standard output. Any other argument list builds the context
// and hands it with `args` to the plugin's Run. Returns the exit status.
// Running out of memory anywhere ends the run as a failure ("FAILED" and a
// sentence that says so, exit status 1).
int StartWithArgs(Plugin& plugin, const std::vector<std::string>& args,
                  const ContextFactory& make_context = InitPluginContext);

}  // namespace qn::sdk::plugin

// The two operations every plugin implements; start-up only ever talks to a
// plugin through them (and through Name, a short way to the metadata's name).
#pragma once

#include <string>
#include <vector>

#include "sdk/plugin/plugin_context.h"
#include "sdk/plugin/plugin_metadata.h"

namespace qn::sdk::plugin {

class Plugin {
 public:
  virtual ~Plugin() = default;
  // The same description on every call.
  virtual PluginMetadata GetMetadata() = 0;
  // The metadata's Name. A plugin whose description is costly to build
  // answers this without building it.
  virtual std::string Name() { return GetMetadata().Name; }
  // Performs the command named by `args` and returns the process's exit status.
  virtual int Run(PluginContext& context, const std::vector<std::string>& args) = 0;
};

}  // namespace qn::sdk::plugin

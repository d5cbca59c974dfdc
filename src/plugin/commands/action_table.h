// The action of every command, by command name. Each action captures the
// plugin context and the terminal UI and makes a fresh command object per call.
#pragma once

#include <map>
#include <string>

#include "sdk/cli/command.h"
#include "sdk/plugin/plugin_context.h"
#include "sdk/terminal/ui.h"

namespace qn::plugin::commands {

using ActionMap = std::map<std::string, sdk::cli::Action, std::less<>>;

// "help" and the actions of every command of the catalogue.
ActionMap GetActionMap(sdk::plugin::PluginContext& context, sdk::terminal::UI& ui);

}  // namespace qn::plugin::commands

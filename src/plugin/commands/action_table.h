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

// "help" and every command family that this build carries.
ActionMap GetActionMap(sdk::plugin::PluginContext& context, sdk::terminal::UI& ui);

// The action of a catalogue command that this build does not carry: it
// reports plainly that the command is not available.
sdk::cli::Action NotAvailableAction(std::string command_name, std::string cli_name, sdk::terminal::UI& ui);

}  // namespace qn::plugin::commands

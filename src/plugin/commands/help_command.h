// The "help" command: the namespace overview, or the help of one command.
#pragma once

#include "plugin/commands/action.h"
#include "sdk/cli/command.h"
#include "sdk/plugin/plugin_context.h"
#include "sdk/terminal/ui.h"

namespace qn::plugin::commands {

class HelpCommand {
 public:
  HelpCommand(sdk::terminal::UI& ui, sdk::plugin::PluginContext& context) : ui_(ui), context_(context) {}

  // No argument: the overview. One argument naming a command: its help.
  // Anything else: exit status 1 with the not-registered message.
  sdk::Status Run(sdk::cli::Invocation& invocation);

 private:
  [[maybe_unused]] sdk::terminal::UI& ui_;
  sdk::plugin::PluginContext& context_;
};

// The action of "help".
sdk::Status RunHelp(const ActionScope& scope, sdk::cli::Invocation& invocation);

}  // namespace qn::plugin::commands

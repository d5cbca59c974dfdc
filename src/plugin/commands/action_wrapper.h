// Every action runs inside the wrapper: the login and cloud checks first,
// then the action; a usage error becomes the report, the command's help and
// exit status 2, and an exception escaping the action becomes exit status 1
// with its message; running out of memory is left to start-up to report.
#pragma once

#include "sdk/cli/command.h"
#include "sdk/plugin/plugin_context.h"
#include "sdk/terminal/ui.h"

namespace qn::plugin::commands {

sdk::cli::Action ActionWrapper(sdk::cli::Action action, sdk::plugin::PluginContext& context,
                               sdk::terminal::UI& ui);

// Nothing when the command may run: the user is logged in to the public
// cloud. Otherwise reports the failure and returns the exit error.
sdk::Status PreChecktRequirement(sdk::plugin::PluginContext& context, sdk::terminal::UI& ui,
                                 const sdk::cli::Invocation& invocation);

}  // namespace qn::plugin::commands

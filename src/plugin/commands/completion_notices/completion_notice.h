// The completion-notice commands: completion-notice (Get) downloads a
// gateway's completion notice into a folder, completion-notice-update (Put)
// uploads one from a folder once the gateway awaits it. A fresh
// CompletionNotice is made for every command run.
#pragma once

#include <memory>
#include <string>

#include "plugin/commands/action_table.h"
#include "plugin/commands/service_command.h"
#include "sdk/cli/command.h"
#include "sdk/error.h"
#include "sdk/plugin/plugin_context.h"
#include "sdk/terminal/ui.h"

namespace qn::plugin::commands::completion_notices {

struct CompletionNotice : ServiceCommand {
  sdk::Status Get(const sdk::cli::Invocation& invocation);
  sdk::Status Put(const sdk::cli::Invocation& invocation);
};

// A client on the service endpoint (for the state check and the document),
// and the API version date, as the environment chooses them.
CompletionNotice NewCompletionNotice(sdk::terminal::UI& ui, sdk::plugin::PluginContext& context);

// The two actions by command name.
ActionMap GetCompletionNoticeMap(sdk::plugin::PluginContext& context, sdk::terminal::UI& ui);

}  // namespace qn::plugin::commands::completion_notices

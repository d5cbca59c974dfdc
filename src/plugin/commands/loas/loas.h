// The LOA command: loa (Get) downloads a gateway's letter of authorisation
// into a folder once the gateway has one. A fresh LOAS is made for every
// command run.
#pragma once

#include <memory>
#include <string>

#include "plugin/commands/action_table.h"
#include "plugin/commands/service_command.h"
#include "sdk/cli/command.h"
#include "sdk/error.h"
#include "sdk/plugin/plugin_context.h"
#include "sdk/terminal/ui.h"

namespace qn::plugin::commands::loas {

struct LOAS : ServiceCommand {
  sdk::Status Get(const sdk::cli::Invocation& invocation);
};

// A client on the service endpoint (for the state check and the document),
// and the API version date, as the environment chooses them.
LOAS NewLOAS(sdk::terminal::UI& ui, sdk::plugin::PluginContext& context);

// The action by command name.
ActionMap GetLOASMap(sdk::plugin::PluginContext& context, sdk::terminal::UI& ui);

}  // namespace qn::plugin::commands::loas

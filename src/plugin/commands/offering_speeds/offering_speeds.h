// The catalogue command about link speeds: offering-speeds (List) shows the
// speeds an offering type can be ordered with. A fresh OfferingSpeeds is
// made for every command run.
#pragma once

#include <memory>
#include <string>

#include "plugin/commands/action_table.h"
#include "plugin/commands/service_command.h"
#include "sdk/cli/command.h"
#include "sdk/error.h"
#include "sdk/plugin/plugin_context.h"
#include "sdk/terminal/ui.h"

namespace qn::plugin::commands::offering_speeds {

struct OfferingSpeeds : ServiceCommand {
  sdk::Status List(const sdk::cli::Invocation& invocation);
};

// An offering-speeds client on the service endpoint, and the API version
// date, both as the environment chooses them.
OfferingSpeeds NewOfferingSpeeds(sdk::terminal::UI& ui, sdk::plugin::PluginContext& context);

// The action by command name.
ActionMap GetOfferingSpeedsMap(sdk::plugin::PluginContext& context, sdk::terminal::UI& ui);

}  // namespace qn::plugin::commands::offering_speeds

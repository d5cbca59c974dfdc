// The catalogue command about link speeds: offering-speeds (List) shows the
// speeds an offering type can be ordered with. A fresh OfferingSpeeds is
// made for every command run.
#pragma once

#include <memory>
#include <string>

#include "plugin/commands/service_command.h"
#include "sdk/cli/command.h"
#include "sdk/error.h"
#include "sdk/plugin/plugin_context.h"
#include "sdk/terminal/ui.h"

namespace qn::plugin::commands::offering_speeds {

struct OfferingSpeeds : ServiceCommand {
  sdk::Status List(const sdk::cli::Invocation& invocation);
};

}  // namespace qn::plugin::commands::offering_speeds

// The catalogue commands about places: locations (List) shows where an
// offering type can be ordered, location (Get) the cross-connect routers of
// one location. A fresh Locations is made for every command run.
#pragma once

#include <memory>
#include <string>

#include "plugin/commands/service_command.h"
#include "sdk/cli/command.h"
#include "sdk/error.h"
#include "sdk/plugin/plugin_context.h"
#include "sdk/terminal/ui.h"

namespace qn::plugin::commands::locations {

struct Locations : ServiceCommand {
  sdk::Status List(const sdk::cli::Invocation& invocation);
  sdk::Status Get(const sdk::cli::Invocation& invocation);
};

}  // namespace qn::plugin::commands::locations

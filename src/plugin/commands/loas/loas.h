// The LOA command: loa (Get) downloads a gateway's letter of authorisation
// into a folder once the gateway has one. A fresh LOAS is made for every
// command run.
#pragma once

#include <memory>
#include <string>

#include "plugin/commands/service_command.h"
#include "sdk/cli/command.h"
#include "sdk/error.h"
#include "sdk/plugin/plugin_context.h"
#include "sdk/terminal/ui.h"

namespace qn::plugin::commands::loas {

struct LOAS : ServiceCommand {
  sdk::Status Get(const sdk::cli::Invocation& invocation);
};

}  // namespace qn::plugin::commands::loas

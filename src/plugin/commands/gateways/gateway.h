// The gateway commands: gateways (List), gateway (Get), gateway-create
// (Create), gateway-update (Set), gateway-delete (Delete) and gateway-wait
// (Wait). A fresh Gateway is made for every command run.
#pragma once

#include <memory>
#include <string>

#include "plugin/commands/service_command.h"
#include "sdk/cli/command.h"
#include "sdk/error.h"
#include "sdk/plugin/plugin_context.h"
#include "sdk/terminal/ui.h"

namespace qn::plugin::commands::gateways {

struct Gateway : ServiceCommand {
  sdk::Status List(const sdk::cli::Invocation& invocation);
  sdk::Status Get(const sdk::cli::Invocation& invocation);
  sdk::Status Create(const sdk::cli::Invocation& invocation);
  sdk::Status Set(const sdk::cli::Invocation& invocation);
  sdk::Status Delete(const sdk::cli::Invocation& invocation);
  sdk::Status Wait(const sdk::cli::Invocation& invocation);  // gateway_wait.cpp
};

}  // namespace qn::plugin::commands::gateways

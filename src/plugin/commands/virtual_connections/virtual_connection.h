// The virtual connection commands: virtual-connections (List),
// virtual-connection (Get), virtual-connection-create (Create),
// virtual-connection-update (Set), virtual-connection-delete (Delete) and
// virtual-connection-wait (Wait).
// A fresh VirtualConnection is made for every command run.
#pragma once

#include <memory>
#include <string>

#include "plugin/commands/service_command.h"
#include "sdk/cli/command.h"
#include "sdk/error.h"
#include "sdk/plugin/plugin_context.h"
#include "sdk/terminal/ui.h"

namespace qn::plugin::commands::virtual_connections {

struct VirtualConnection : ServiceCommand {
  sdk::Status List(const sdk::cli::Invocation& invocation);
  sdk::Status Get(const sdk::cli::Invocation& invocation);
  sdk::Status Create(const sdk::cli::Invocation& invocation);
  sdk::Status Set(const sdk::cli::Invocation& invocation);
  sdk::Status Delete(const sdk::cli::Invocation& invocation);
  sdk::Status Wait(const sdk::cli::Invocation& invocation);  // virtual_connection_wait.cpp
};

}  // namespace qn::plugin::commands::virtual_connections

// The virtual connection commands: virtual-connections (List),
// virtual-connection (Get), virtual-connection-create (Create),
// virtual-connection-update (Set), virtual-connection-delete (Delete) and
// virtual-connection-wait (Wait).
// A fresh VirtualConnection is made for every command run.
#pragma once

#include <memory>
#include <string>

#include "client/virtual_connections/virtual_connections_client.h"
#include "plugin/commands/action_table.h"
#include "sdk/cli/command.h"
#include "sdk/error.h"
#include "sdk/plugin/plugin_context.h"
#include "sdk/terminal/ui.h"

namespace qn::plugin::commands::virtual_connections {

struct VirtualConnection {
  sdk::terminal::UI& UI;
  sdk::plugin::PluginContext& Context;
  std::unique_ptr<client::virtual_connections::Client> Client;
  std::string Version;  // the API version date sent with every request

  sdk::Status List(const sdk::cli::Invocation& invocation);
  sdk::Status Get(const sdk::cli::Invocation& invocation);
  sdk::Status Create(const sdk::cli::Invocation& invocation);
  sdk::Status Set(const sdk::cli::Invocation& invocation);
  sdk::Status Delete(const sdk::cli::Invocation& invocation);
  sdk::Status Wait(const sdk::cli::Invocation& invocation);  // virtual_connection_wait.cpp
};

// A virtual connection client on the service endpoint, and the API version
// date, both as the environment chooses them.
VirtualConnection NewVirtualConnection(sdk::terminal::UI& ui, sdk::plugin::PluginContext& context);

// The six actions by command name.
ActionMap GetVirtualConnectionMap(sdk::plugin::PluginContext& context, sdk::terminal::UI& ui);

}  // namespace qn::plugin::commands::virtual_connections

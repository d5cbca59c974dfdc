// The gateway commands: gateways (List), gateway (Get), gateway-create
// (Create), gateway-update (Set), gateway-delete (Delete) and gateway-wait
// (Wait). A fresh
// Gateway is made for every command run.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "client/gateways/gateways_client.h"
#include "plugin/commands/action_table.h"
#include "sdk/cli/command.h"
#include "sdk/error.h"
#include "sdk/plugin/plugin_context.h"
#include "sdk/terminal/ui.h"

namespace qn::plugin::commands::gateways {

struct Gateway {
  sdk::terminal::UI& UI;
  sdk::plugin::PluginContext& Context;
  std::unique_ptr<client::gateways::GatewayClient> Client;
  std::string Version;  // the API version date sent with every request

  sdk::Status List(const sdk::cli::Invocation& invocation);
  sdk::Status Get(const sdk::cli::Invocation& invocation);
  sdk::Status Create(const sdk::cli::Invocation& invocation);
  sdk::Status Set(const sdk::cli::Invocation& invocation);
  sdk::Status Delete(const sdk::cli::Invocation& invocation);
  sdk::Status Wait(const sdk::cli::Invocation& invocation);  // gateway_wait.cpp
};

// A gateway client on the service endpoint, and the API version date, both
// as the environment chooses them.
Gateway NewGateway(sdk::terminal::UI& ui, sdk::plugin::PluginContext& context);

// Makes the client a command uses; tests put a fake in.
using GatewayClientFactory = std::function<std::unique_ptr<client::gateways::GatewayClient>()>;

// The six actions by command name. Without a factory, each run gets the
// client NewGateway makes.
ActionMap GetGatewayMap(sdk::plugin::PluginContext& context, sdk::terminal::UI& ui,
                        GatewayClientFactory make_client = nullptr);

}  // namespace qn::plugin::commands::gateways

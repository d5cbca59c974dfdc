// The LOA command: loa (Get) downloads a gateway's letter of authorisation
// into a folder once the gateway has one. A fresh LOAS is made for every
// command run.
#pragma once

#include <memory>
#include <string>

#include "client/gateways/gateways_client.h"
#include "client/loas/loas_client.h"
#include "plugin/commands/action_table.h"
#include "sdk/cli/command.h"
#include "sdk/error.h"
#include "sdk/plugin/plugin_context.h"
#include "sdk/terminal/ui.h"

namespace qn::plugin::commands::loas {

struct LOAS {
  sdk::terminal::UI& UI;
  sdk::plugin::PluginContext& Context;
  std::unique_ptr<client::loas::Client> Client;
  std::unique_ptr<client::gateways::GatewayClient> GatewayClient;  // for the state check before the download
  std::string Version;  // the API version date sent with the download

  sdk::Status Get(const sdk::cli::Invocation& invocation);
};

// Both clients on the service endpoint, and the API version date, as the
// environment chooses them.
LOAS NewLOAS(sdk::terminal::UI& ui, sdk::plugin::PluginContext& context);

// The action by command name.
ActionMap GetLOASMap(sdk::plugin::PluginContext& context, sdk::terminal::UI& ui);

}  // namespace qn::plugin::commands::loas

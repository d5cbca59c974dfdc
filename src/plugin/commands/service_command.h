// What every service command record holds: the terminal it prints through,
// the session, the client of the service's operations and the API version
// date. A fresh record is made for every command run.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "client/operation/client.h"
#include "sdk/plugin/plugin_context.h"
#include "sdk/terminal/ui.h"

namespace qn::plugin::commands {

struct ServiceCommand {
  sdk::terminal::UI& UI;
  sdk::plugin::PluginContext& Context;
  std::unique_ptr<client::operation::Client> Client;
  std::string Version;  // the API version date sent with every request
};

// A client of the service endpoint, and the API version date, both as the
// environment chooses them.
ServiceCommand NewServiceCommand(sdk::terminal::UI& ui, sdk::plugin::PluginContext& context);

// Makes the client a command uses; tests put a fake in.
using ClientFactory = std::function<std::unique_ptr<client::operation::Client>()>;

}  // namespace qn::plugin::commands

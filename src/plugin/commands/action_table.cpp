#include "plugin/commands/action_table.h"

#include "plugin/commands/gateways/gateway.h"
#include "plugin/commands/help_command.h"
#include "plugin/commands/locations/locations.h"
#include "plugin/commands/offeringspeeds/offering_speeds.h"
#include "plugin/commands/virtualconnections/virtual_connection.h"
#include "plugin/errors/fail_with_error.h"
#include "plugin/i18n/translate.h"

namespace qn::plugin::commands {
namespace {

void Append(ActionMap& into, ActionMap family) {
  for (auto& [name, action] : family) into.insert_or_assign(name, std::move(action));
}

}  // namespace

ActionMap GetActionMap(sdk::plugin::PluginContext& context, sdk::terminal::UI& ui) {
  ActionMap actions;
  actions["help"] = [&ui, &context](sdk::cli::Invocation& invocation) {
    return HelpCommand(ui, context).Run(invocation);
  };
  // Each command family joins with one line, in this order: virtual
  // connections, LOA, gateways, completion notices, offering speeds, locations.
  Append(actions, virtualconnections::GetVirtualConnectionMap(context, ui));
  Append(actions, gateways::GetGatewayMap(context, ui));
  Append(actions, offeringspeeds::GetOfferingSpeedsMap(context, ui));
  Append(actions, locations::GetLocationsMap(context, ui));
  return actions;
}

sdk::cli::Action NotAvailableAction(std::string command_name, std::string cli_name, sdk::terminal::UI& ui) {
  return [name = std::move(command_name), app = std::move(cli_name), &ui](sdk::cli::Invocation&) -> sdk::Status {
    return std::unexpected(errors::FailWithError(
        i18n::T("'{{.Command}}' is not a registered command. See '{{.App}} help'.", {{"Command", name}, {"App", app}}),
        ui));
  };
}

}  // namespace qn::plugin::commands

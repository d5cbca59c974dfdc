/*
 * Builds the lookup table from command name to action: "help" is entered first, then each command
 * family returns a map of its own, which is merged into the one result.
 */
#include "plugin/commands/action_table.h"

#include "plugin/commands/completion_notices/completion_notice.h"
#include "plugin/commands/gateways/gateway.h"
#include "plugin/commands/help_command.h"
#include "plugin/commands/loas/loas.h"
#include "plugin/commands/locations/locations.h"
#include "plugin/commands/offering_speeds/offering_speeds.h"
#include "plugin/commands/virtual_connections/virtual_connection.h"

namespace qn::plugin::commands {
namespace {

// A name that is already present is overwritten, so with a duplicate the family appended later
// wins, even over "help". The family is taken by value, which lets its actions be moved out; the
// names are const map keys and are copied.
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
  Append(actions, virtual_connections::GetVirtualConnectionMap(context, ui));
  Append(actions, loas::GetLOASMap(context, ui));
  Append(actions, gateways::GetGatewayMap(context, ui));
  Append(actions, completion_notices::GetCompletionNoticeMap(context, ui));
  Append(actions, offering_speeds::GetOfferingSpeedsMap(context, ui));
  Append(actions, locations::GetLocationsMap(context, ui));
  return actions;
}

}  // namespace qn::plugin::commands

/*
 * Shows virtual connections as terminal tables, one row per connection for a list and one row per
 * field for a single connection. Both functions get a table from the UI, add their rows through
 * AddEscaped rather than the table's own Add, and print once after the last row.
 */
#include "plugin/commands/virtual_connections/virtual_connection_view.h"

#include "plugin/i18n/translate.h"
#include "plugin/utils/humanize_date.h"
#include "sdk/terminal/control_escapes.h"

namespace qn::plugin::commands::virtual_connections {

using i18n::T;

void PrintVirtualConnectionTable(const std::vector<client::models::VirtualConnection>& connections,
                                 sdk::terminal::UI& ui) {
  auto table = ui.NewTable(
      {T("VirtualConnectionID"), T("Name"), T("Type"), T("Status"), T("NetworkID"), T("Network Account")});
  for (const auto& connection : connections) {
    // The cells must stay in the order of the six titles above, since only position ties a value
    // to its column.
    sdk::terminal::AddEscaped(*table, {connection.ID, connection.Name, connection.Type, connection.Status, connection.NetworkID,
                connection.NetworkAccount});
  }
  // Print also runs for an empty list, on a table with titles but no rows.
  table->Print();
}

void PrintVirtualConnectionDetails(const client::models::VirtualConnection& connection, sdk::terminal::UI& ui) {
  auto table = ui.NewTable({"", ""});
  sdk::terminal::AddEscaped(*table, {T("VirtualConnectionID"), connection.ID});
  sdk::terminal::AddEscaped(*table, {T("Name"), connection.Name});
  sdk::terminal::AddEscaped(*table, {T("Type"), connection.Type});
  sdk::terminal::AddEscaped(*table, {T("Status"), connection.Status});
  sdk::terminal::AddEscaped(*table, {T("NetworkID"), connection.NetworkID});
  sdk::terminal::AddEscaped(*table, {T("Network Account"), connection.NetworkAccount});
  sdk::terminal::AddEscaped(*table, {T("Created"), utils::HumanizeDate(connection.CreatedAt.String())});
  table->Print();
}

}  // namespace qn::plugin::commands::virtual_connections

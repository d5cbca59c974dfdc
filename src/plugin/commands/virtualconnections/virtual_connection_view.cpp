/*
 * Shows values of the Virtualconnection model as terminal tables, a list with titled columns or
 * one connection as label and value pairs. Titles and labels pass through T, the connection's
 * values do not, and each table is printed after its last row.
 */
#include "plugin/commands/virtualconnections/virtual_connection_view.h"

#include "plugin/i18n/translate.h"
#include "plugin/utils/humanize_date.h"

namespace qn::plugin::commands::virtualconnections {

using i18n::T;

void PrintVirtualConnectionTable(const std::vector<client::models::Virtualconnection>& connections,
                                 sdk::terminal::UI& ui) {
  auto table = ui.NewTable(
      {T("VirtualConnectionID"), T("Name"), T("Type"), T("Status"), T("NetworkID"), T("Network Account")});
  for (const auto& connection : connections) {
    // Cell order has to match the title order above, with NetworkAccount last.
    table->Add({connection.ID, connection.Name, connection.Type, connection.Status, connection.NetworkID,
                connection.NetworkAccount});
  }
  table->Print();
}

void PrintVirtualConnectionDetails(const client::models::Virtualconnection& connection, sdk::terminal::UI& ui) {
  auto table = ui.NewTable({"", ""});
  table->Add({T("VirtualConnectionID"), connection.ID});
  table->Add({T("Name"), connection.Name});
  table->Add({T("Type"), connection.Type});
  table->Add({T("Status"), connection.Status});
  table->Add({T("NetworkID"), connection.NetworkID});
  table->Add({T("Network Account"), connection.NetworkAccount});
  // Only this view shows the creation time, turned into text first and then passed to
  // HumanizeDate.
  table->Add({T("Created"), utils::HumanizeDate(connection.CreatedAt.String())});
  table->Print();
}

}  // namespace qn::plugin::commands::virtualconnections

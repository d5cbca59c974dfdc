// How virtual connections look outside JSON mode: the list table and the
// detail view.
#pragma once

#include <vector>

#include "client/models/virtual_connection.h"
#include "sdk/terminal/ui.h"

namespace qn::plugin::commands::virtual_connections {

// One row per connection, in list order; the creation time is not listed.
void PrintVirtualConnectionTable(const std::vector<client::models::VirtualConnection>& connections,
                                 sdk::terminal::UI& ui);

// A two-column table with empty titles: one labelled row per field.
void PrintVirtualConnectionDetails(const client::models::VirtualConnection& connection, sdk::terminal::UI& ui);

}  // namespace qn::plugin::commands::virtual_connections

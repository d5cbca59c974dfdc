// How gateways look outside JSON mode: the list table and the detail view.
#pragma once

#include <vector>

#include "client/models/gateway.h"
#include "sdk/terminal/ui.h"

namespace qn::plugin::commands::gateways {

// One row per gateway, in list order.
void PrintGatewayTable(const std::vector<client::models::Gateway>& gateways, sdk::terminal::UI& ui);

// A two-column table with empty titles: one labelled row per field.
void PrintGatewayDetails(const client::models::Gateway& gateway, sdk::terminal::UI& ui);

}  // namespace qn::plugin::commands::gateways

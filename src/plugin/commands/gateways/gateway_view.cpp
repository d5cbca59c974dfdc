/*
 * Lays gateways out as terminal tables: a nine-column list, and a label-and-value view of a single
 * gateway. Both functions ask the caller's UI for a table, fill it through AddEscaped and call
 * Print once at the end, so a row added after that call would come too late. Titles and labels go
 * through T as the table is built. Numbers, booleans, the creation date and the optional resource
 * group are turned into text here; the other values are handed on as the model holds them.
 */
#include "plugin/commands/gateways/gateway_view.h"

#include <string>

#include "plugin/i18n/translate.h"
#include "plugin/utils/humanize_date.h"
#include "sdk/terminal/control_escapes.h"

namespace qn::plugin::commands::gateways {

using i18n::T;

void PrintGatewayTable(const std::vector<client::models::Gateway>& gateways, sdk::terminal::UI& ui) {
  // Titles and cells are matched by position alone: these nine titles must keep the order of the
  // nine values in the loop, or values land under the wrong title.
  auto table = ui.NewTable({T("GatewayID"), T("Name"), T("BGP ASN"), T("BGP Status"), T("Location Long Name"),
                            T("Link Status"), T("Operational Status"), T("Speed(mbps)"), T("Type")});
  for (const auto& gateway : gateways) {
    sdk::terminal::AddEscaped(*table, {gateway.ID, gateway.Name, std::to_string(gateway.BgpAsn), gateway.BgpStatus,
                gateway.LocationDisplayName, gateway.LinkStatus, gateway.OperationalStatus,
                std::to_string(gateway.SpeedMbps), gateway.Type});
  }
  table->Print();
}

void PrintGatewayDetails(const client::models::Gateway& gateway, sdk::terminal::UI& ui) {
  // The values stay English in every language; only the labels are translated.
  auto yes_no = [](bool value) { return std::string(value ? "yes" : "no"); };
  auto table = ui.NewTable({"", ""});
  sdk::terminal::AddEscaped(*table, {T("GatewayID"), gateway.ID});
  sdk::terminal::AddEscaped(*table, {T("Name"), gateway.Name});
  sdk::terminal::AddEscaped(*table, {T("BGP ASN"), std::to_string(gateway.BgpAsn)});
  sdk::terminal::AddEscaped(*table, {T("BGP BASE CIDR"), gateway.BgpBaseCidr});
  sdk::terminal::AddEscaped(*table, {T("BGP CER CIDR"), gateway.BgpCerCidr});
  sdk::terminal::AddEscaped(*table, {T("BGP Zefra ASN"), std::to_string(gateway.BgpZefraAsn)});
  sdk::terminal::AddEscaped(*table, {T("BGP Zefra CIDR"), gateway.BgpZefraCidr});
  sdk::terminal::AddEscaped(*table, {T("BGP Status"), gateway.BgpStatus});
  sdk::terminal::AddEscaped(*table, {T("Completion Notice Reject Reason"), gateway.CompletionNoticeRejectReason});
  sdk::terminal::AddEscaped(*table, {T("Created AT"), utils::HumanizeDate(gateway.CreatedAt.String())});
  sdk::terminal::AddEscaped(*table, {T("Cloud Resource Name"), gateway.Crn});
  sdk::terminal::AddEscaped(*table, {T("Cross Connect Router"), gateway.CrossConnectRouter});
  sdk::terminal::AddEscaped(*table, {T("Global"), yes_no(gateway.Global)});
  sdk::terminal::AddEscaped(*table, {T("Link Status"), gateway.LinkStatus});
  sdk::terminal::AddEscaped(*table, {T("Location Long Name"), gateway.LocationDisplayName});
  sdk::terminal::AddEscaped(*table, {T("Location Name"), gateway.LocationName});
  sdk::terminal::AddEscaped(*table, {T("Metered"), yes_no(gateway.Metered)});
  sdk::terminal::AddEscaped(*table, {T("Operational Status"), gateway.OperationalStatus});
  // The resource group can be absent, so it is tested before its ID is read. Without one the row
  // stays with an empty value, which keeps the set of rows the same for every gateway.
  sdk::terminal::AddEscaped(*table, {T("Resource Group ID"), gateway.ResourceGroup ? gateway.ResourceGroup->ID : ""});
  sdk::terminal::AddEscaped(*table, {T("Speed(mbps)"), std::to_string(gateway.SpeedMbps)});
  sdk::terminal::AddEscaped(*table, {T("Type"), gateway.Type});
  table->Print();
}

}  // namespace qn::plugin::commands::gateways

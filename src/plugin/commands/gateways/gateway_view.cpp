#include "plugin/commands/gateways/gateway_view.h"

#include <string>

#include "plugin/i18n/translate.h"
#include "plugin/utils/humanize_date.h"

namespace qn::plugin::commands::gateways {

using i18n::T;

void PrintGatewayTable(const std::vector<client::models::Gateway>& gateways, sdk::terminal::UI& ui) {
  auto table = ui.NewTable({T("GatewayID"), T("Name"), T("BGP ASN"), T("BGP Status"), T("Location Long Name"),
                            T("Link Status"), T("Operational Status"), T("Speed(mbps)"), T("Type")});
  for (const auto& gateway : gateways) {
    table->Add({gateway.ID, gateway.Name, std::to_string(gateway.BgpAsn), gateway.BgpStatus,
                gateway.LocationDisplayName, gateway.LinkStatus, gateway.OperationalStatus,
                std::to_string(gateway.SpeedMbps), gateway.Type});
  }
  table->Print();
}

void PrintGatewayDetails(const client::models::Gateway& gateway, sdk::terminal::UI& ui) {
  auto yes_no = [](bool value) { return std::string(value ? "yes" : "no"); };
  auto table = ui.NewTable({"", ""});
  table->Add({T("GatewayID"), gateway.ID});
  table->Add({T("Name"), gateway.Name});
  table->Add({T("BGP ASN"), std::to_string(gateway.BgpAsn)});
  table->Add({T("BGP BASE CIDR"), gateway.BgpBaseCidr});
  table->Add({T("BGP CER CIDR"), gateway.BgpCerCidr});
  table->Add({T("BGP Zefra ASN"), std::to_string(gateway.BgpZefraAsn)});
  table->Add({T("BGP Zefra CIDR"), gateway.BgpZefraCidr});
  table->Add({T("BGP Status"), gateway.BgpStatus});
  table->Add({T("Completion Notice Reject Reason"), gateway.CompletionNoticeRejectReason});
  table->Add({T("Created AT"), utils::HumanizeDate(gateway.CreatedAt.String())});
  table->Add({T("Cloud Resource Name"), gateway.Crn});
  table->Add({T("Cross Connect Router"), gateway.CrossConnectRouter});
  table->Add({T("Global"), yes_no(gateway.Global)});
  table->Add({T("Link Status"), gateway.LinkStatus});
  table->Add({T("Location Long Name"), gateway.LocationDisplayName});
  table->Add({T("Location Name"), gateway.LocationName});
  table->Add({T("Metered"), yes_no(gateway.Metered)});
  table->Add({T("Operational Status"), gateway.OperationalStatus});
  table->Add({T("Resource Group ID"), gateway.ResourceGroup ? gateway.ResourceGroup->ID : ""});
  table->Add({T("Speed(mbps)"), std::to_string(gateway.SpeedMbps)});
  table->Add({T("Type"), gateway.Type});
  table->Print();
}

}  // namespace qn::plugin::commands::gateways

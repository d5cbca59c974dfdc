#include "plugin/commands/gateways/gateway.h"

#include "client/api_client/api_client.h"
#include "plugin/commands/gateways/gateway_view.h"
#include "plugin/i18n/translate.h"
#include "plugin/utils/fail_got_error.h"
#include "plugin/utils/flag_readers.h"
#include "plugin/utils/hints.h"
#include "plugin/utils/json_output.h"
#include "plugin/utils/list_command.h"
#include "plugin/utils/pagination.h"
#include "plugin/utils/progress.h"
#include "plugin/utils/usage_errors.h"

namespace qn::plugin::commands::gateways {
namespace {

namespace gw = client::gateways;
namespace models = client::models;
using i18n::T;
using sdk::cli::Invocation;

// The global-routing value of an update: the boolean spellings of true turn
// it on; any other text (none, "false", "maybe") turns it off.
bool GlobalValue(const std::string& text) {
  for (const char* yes : {"1", "t", "T", "TRUE", "true", "True"})
    if (text == yes) return true;
  return false;
}

// One gateway as indented JSON, or as the detail view.
void ShowGateway(const models::Gateway& gateway, bool json, sdk::terminal::UI& ui) {
  if (json) {
    utils::WriteJSON(gateway, ui);
  } else {
    PrintGatewayDetails(gateway, ui);
  }
}

}  // namespace

Gateway NewGateway(sdk::terminal::UI& ui, sdk::plugin::PluginContext& context) {
  return Gateway{ui, context, std::make_unique<gw::Client>(context, nullptr, client::api_client::ServiceEndpoint()),
                 client::api_client::APIVersionDate()};
}

sdk::Status Gateway::List(const Invocation& invocation) {
  const bool json = utils::IsJSONFormat(utils::GetOutputFormat(invocation));
  if (!json) UI.Say(T("Listing Gateways under account {{.AccountName}} as user {{.Username}}...", utils::ProgressData(Context)));

  gw::GetGatewaysParams params;
  params.Limit = 0;
  params.Version = Version;
  auto gateways = utils::ReadAllPages(&models::GatewayPage::Gateways,
                                      utils::PageFetcher(std::move(params), [this](const gw::GetGatewaysParams* page) {
                                        return Client->GetGateways(page);
                                      }));
  return utils::ShowList(gateways, json, UI, T("Failed to List Gateways."), T("No Gateways were found."),
                         PrintGatewayTable);
}

sdk::Status Gateway::Get(const Invocation& invocation) {
  if (auto arguments = utils::RequireArguments(invocation, 1, "GATEWAY_ID"); !arguments) return arguments;
  const std::string& id = invocation.Args()[0];
  const bool json = utils::IsJSONFormat(utils::GetOutputFormat(invocation));
  if (!json) {
    UI.Say(T("Listing Gateway for GatewayID:{{.GatewayID}} under account {{.AccountName}} as user {{.Username}}...",
             utils::ProgressData(Context, {{"GatewayID", utils::Entity(id)}})));
  }

  gw::GetGatewaysIDParams params;
  params.ID = id;
  params.Version = Version;
  auto reply = Client->GetGatewaysID(&params);
  if (!reply) return sdk::Fail(utils::FailGotError(reply.error(), UI));
  ShowGateway(reply->Payload, json, UI);
  return {};
}

sdk::Status Gateway::Create(const Invocation& invocation) {
  if (auto arguments = utils::RequireArguments(invocation, 1, "GATEWAY_NAME"); !arguments) return arguments;

  auto bgp_asn = utils::GetBgpAsn(invocation);
  auto cross_connect_router = utils::GetCrossConnectRouter(invocation);
  auto location_name = utils::GetLocationName(invocation);
  auto speed_mbps = utils::GetSpeedMbps(invocation);
  auto type = utils::GetType(invocation);
  std::vector<std::string> missing;
  if (!bgp_asn) missing.push_back("bgp-asn");
  if (!cross_connect_router) missing.push_back("cross-connect-router");
  if (!location_name) missing.push_back("location-name");
  if (!speed_mbps) missing.push_back("speed-mbps");
  if (!type) missing.push_back("type");
  if (!missing.empty()) return sdk::Fail(utils::NewMissingMultipleFlagsError(missing));

  const bool json = utils::IsJSONFormat(utils::GetOutputFormat(invocation));
  if (!json) UI.Say(T("Creating Gateway under account {{.AccountName}} as user {{.Username}}...", utils::ProgressData(Context)));

  gw::PostGatewaysParams params;
  models::PostGatewaysBody& body = params.Body;
  body.BgpAsn = *bgp_asn;
  body.BgpBaseCidr = utils::GetBgpBaseCidr(invocation).value_or("");
  body.BgpCerCidr = utils::GetBgpCerCidr(invocation).value_or("");
  body.BgpZefraCidr = utils::GetBgpZefraCidr(invocation).value_or("");
  body.CarrierName = utils::GetCarrierName(invocation).value_or("");
  body.CrossConnectRouter = *cross_connect_router;
  body.CustomerName = utils::GetCustomerName(invocation).value_or("");
  body.Global = utils::GetGlobal(invocation).value_or(false);
  body.LocationName = *location_name;
  body.Metered = utils::GetMetered(invocation).value_or(false);
  body.Name = invocation.Args()[0];
  body.Provider = utils::GetProvider(invocation).value_or("");
  // Always sent, so that the service sees an empty resource group when the flag was not given.
  body.ResourceGroup = models::PostGatewaysParamsBodyResourceGroup{.ID = utils::GetResourceGroupID(invocation).value_or("")};
  body.SpeedMbps = *speed_mbps;
  body.Type = *type;
  params.Version = Version;

  auto reply = Client->PostGateways(&params);
  if (!reply) return sdk::Fail(utils::FailGotError(reply.error(), UI));
  ShowGateway(reply->Payload, json, UI);
  return {};
}

sdk::Status Gateway::Set(const Invocation& invocation) {
  if (auto arguments = utils::RequireArguments(invocation, 1, "GATEWAY_ID"); !arguments) return arguments;
  const std::string& id = invocation.Args()[0];

  auto global = utils::GetGlobalValue(invocation);
  auto name = utils::GetName(invocation);
  auto speed_mbps = utils::GetSpeedMbps(invocation);
  auto loa_reject_reason = utils::GetLoaRejectReason(invocation);
  auto operational_status = utils::GetGatewayOperationalStatus(invocation);
  if (!global && !name && !speed_mbps && !loa_reject_reason && !operational_status) {
    return sdk::Fail(
        utils::NewAtLeastOneFlagsError("name", "loa-reject-reason", {"speed-mbps", "global", "operational-status"}));
  }

  const bool json = utils::IsJSONFormat(utils::GetOutputFormat(invocation));
  if (!json) {
    UI.Say(T("Updating Gateway {{.GatewayID}} under account {{.AccountName}} as user {{.Username}}...",
             utils::ProgressData(Context, {{"GatewayID", utils::Entity(id)}})));
  }

  gw::PatchGatewaysIDParams params;
  // Global is always sent: an update that does not mention it turns global routing off.
  params.Body.Global = GlobalValue(global.value_or(""));
  params.Body.LoaRejectReason = loa_reject_reason.value_or("");
  params.Body.Name = name.value_or("");
  params.Body.OperationalStatus = operational_status.value_or("");
  params.Body.SpeedMbps = speed_mbps.value_or(0);
  params.ID = id;
  params.Version = Version;

  auto reply = Client->PatchGatewaysID(&params);
  if (!reply) return sdk::Fail(utils::FailGotError(reply.error(), UI));
  ShowGateway(reply->Payload, json, UI);
  return {};
}

sdk::Status Gateway::Delete(const Invocation& invocation) {
  if (auto arguments = utils::RequireArguments(invocation, 1, "GATEWAY_ID"); !arguments) return arguments;
  const std::string& id = invocation.Args()[0];

  if (!invocation.Bool("f")) {
    auto confirmed = UI.Confirm(
        T("This will delete Gateway {{.GatewayID}} and cannot be undone. Continue [y/N] ?", {{"GatewayID", id}}));
    if (!confirmed) return sdk::Fail(sdk::cli::ExitError(1, utils::ConfirmFailureText(confirmed.error())));
    if (!*confirmed) {
      UI.Say(T("Aborted."));
      return {};
    }
  }

  UI.Say(T("Deleting Gateway {{.GatewayID}} under account {{.AccountName}} as user {{.Username}}...",
           utils::ProgressData(Context, {{"GatewayID", utils::Entity(id)}})));
  gw::DeleteGatewaysIDParams params;
  params.ID = id;
  params.Version = Version;
  if (auto deleted = Client->DeleteGatewaysID(&params); !deleted) {
    return sdk::Fail(utils::FailGotError(deleted.error(), UI));
  }
  UI.Ok();
  UI.Say(T("Gateway {{.GatewayID}} is deleted.", {{"GatewayID", id}}));
  return {};
}

ActionMap GetGatewayMap(sdk::plugin::PluginContext& context, sdk::terminal::UI& ui, GatewayClientFactory make_client) {
  auto bind = [&context, &ui, make_client](sdk::Status (Gateway::*action)(const Invocation&)) -> sdk::cli::Action {
    return [&context, &ui, make_client, action](Invocation& invocation) {
      Gateway command = NewGateway(ui, context);
      if (make_client) command.Client = make_client();
      return (command.*action)(invocation);
    };
  };
  return {
      {"gateways", bind(&Gateway::List)},     {"gateway", bind(&Gateway::Get)},
      {"gateway-create", bind(&Gateway::Create)}, {"gateway-update", bind(&Gateway::Set)},
      {"gateway-delete", bind(&Gateway::Delete)}, {"gateway-wait", bind(&Gateway::Wait)},
  };
}

}  // namespace qn::plugin::commands::gateways

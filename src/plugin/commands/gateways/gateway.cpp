/*
 * Lists, shows, creates, changes and deletes gateways from the command line. Each command checks
 * its arguments and flags first, fills the parameter record of one client operation and only then
 * contacts the service. Listing, showing, creating and changing hand that record, their progress
 * text and a print function to a shared helper. Deleting calls the client directly, because it has
 * a question to ask first and no record to print afterwards.
 */
#include "plugin/commands/gateways/gateway.h"

#include "client/gateways/operations.h"
#include "plugin/commands/gateways/gateway_view.h"
#include "plugin/i18n/translate.h"
#include "plugin/utils/fail_got_error.h"
#include "plugin/utils/flag_readers.h"
#include "plugin/utils/hints.h"
#include "plugin/utils/list_command.h"
#include "plugin/utils/progress.h"
#include "plugin/utils/record_command.h"
#include "plugin/utils/usage_errors.h"

namespace qn::plugin::commands::gateways {
namespace {

namespace gw = client::gateways;
namespace models = client::models;
using i18n::T;
using sdk::cli::Invocation;

}  // namespace

sdk::Status Gateway::List(const Invocation& invocation) {
  gw::GetGatewaysParams params;
  params.Limit = 0;
  params.Version = Version;
  // The template argument picks the operation; the three texts cover the start, a failed listing
  // and an empty one. The parameters are moved in and are spent afterwards.
  return utils::ListCommand<gw::GetGatewaysOperation>(
      *this, invocation,
      {T("Listing Gateways under account {{.AccountName}} as user {{.Username}}...", utils::ProgressData(Context)),
       T("Failed to List Gateways."), T("No Gateways were found.")},
      std::move(params), PrintGatewayTable);
}

sdk::Status Gateway::Get(const Invocation& invocation) {
  // Guards the Args()[0] below, which has no check of its own.
  if (auto arguments = utils::RequireArguments(invocation, "GATEWAY_ID"); !arguments) return arguments;
  const std::string& id = invocation.Args()[0];
  gw::GetGatewaysIDParams params;
  params.ID = id;
  params.Version = Version;
  return utils::RecordCommand<gw::GetGatewaysIDOperation>(
      *this, invocation,
      T("Listing Gateway for GatewayID:{{.GatewayID}} under account {{.AccountName}} as user {{.Username}}...",
        utils::ProgressData(Context, {{"GatewayID", utils::Entity(id)}})),
      params, PrintGatewayDetails);
}

sdk::Status Gateway::Create(const Invocation& invocation) {
  if (auto arguments = utils::RequireArguments(invocation, "GATEWAY_NAME"); !arguments) return arguments;

  // All five required flags are read before any is judged, so that a single error can name
  // everything that is missing.
  auto bgp_asn = utils::GetBgpAsn(invocation);
  auto cross_connect_router = utils::GetCrossConnectRouter(invocation);
  auto location_name = utils::GetLocationName(invocation);
  auto speed_mbps = utils::GetSpeedMbps(invocation);
  auto type = utils::GetType(invocation);
  // A number that does not read is no missing flag: it is named on its own.
  if (utils::IsMalformed(bgp_asn)) return sdk::Fail(bgp_asn.error());
  // Must come before the missing flags are collected: a malformed value also tests false, so it
  // would be listed there as if it had not been given. If both numbers are malformed, only bgp-asn
  // is reported.
  if (utils::IsMalformed(speed_mbps)) return sdk::Fail(speed_mbps.error());
  // Collects flag names in a fixed order. Given only type and location-name, the list becomes
  // bgp-asn, cross-connect-router, speed-mbps.
  std::vector<std::string> missing;
  if (!bgp_asn) missing.push_back("bgp-asn");
  if (!cross_connect_router) missing.push_back("cross-connect-router");
  if (!location_name) missing.push_back("location-name");
  if (!speed_mbps) missing.push_back("speed-mbps");
  if (!type) missing.push_back("type");
  // The dereferences of the five results below rely on this return: past it, each of them holds a
  // value.
  if (!missing.empty()) return sdk::Fail(utils::NewMissingMultipleFlagsError(missing));

  gw::PostGatewaysParams params;
  models::PostGatewaysBody& body = params.Body;
  body.BgpAsn = *bgp_asn;
  // Optional flags fall back to an empty text, or to false for the switches, so the body is
  // complete whichever of them were given.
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
  return utils::RecordCommand<gw::PostGatewaysOperation>(
      *this, invocation,
      T("Creating Gateway under account {{.AccountName}} as user {{.Username}}...", utils::ProgressData(Context)),
      params, PrintGatewayDetails);
}

sdk::Status Gateway::Set(const Invocation& invocation) {
  if (auto arguments = utils::RequireArguments(invocation, "GATEWAY_ID"); !arguments) return arguments;
  const std::string& id = invocation.Args()[0];

  // Read as a value that may be absent, unlike in Create, where absence simply means false: a
  // change has to tell "turn it off" from "not mentioned".
  auto global = utils::GetGlobalValue(invocation);
  auto name = utils::GetName(invocation);
  auto speed_mbps = utils::GetSpeedMbps(invocation);
  auto loa_reject_reason = utils::GetLoaRejectReason(invocation);
  auto operational_status = utils::GetGatewayOperationalStatus(invocation);
  // Malformed values are rejected first, because they test false in the next condition; a lone
  // unreadable speed-mbps would otherwise be answered with "at least one flag".
  if (utils::IsMalformed(global)) return sdk::Fail(global.error());
  if (utils::IsMalformed(speed_mbps)) return sdk::Fail(speed_mbps.error());
  // Tests whether a flag was given, not what it says: global set to false counts as a change,
  // since `!global` looks at the result and not at the boolean inside it.
  if (!global && !name && !speed_mbps && !loa_reject_reason && !operational_status) {
    return sdk::Fail(
        utils::NewAtLeastOneFlagsError("name", "loa-reject-reason", {"speed-mbps", "global", "operational-status"}));
  }

  gw::PatchGatewaysIDParams params;
  // Global routing is sent only when asked for: without the flag the gateway keeps its routing.
  if (global) params.Body.Global = *global;
  // Flags that were not given leave an empty text or 0 here. With only a name given, Name is set,
  // SpeedMbps is 0 and Global stays untouched.
  params.Body.LoaRejectReason = loa_reject_reason.value_or("");
  params.Body.Name = name.value_or("");
  params.Body.OperationalStatus = operational_status.value_or("");
  params.Body.SpeedMbps = speed_mbps.value_or(0);
  params.ID = id;
  params.Version = Version;
  return utils::RecordCommand<gw::PatchGatewaysIDOperation>(
      *this, invocation,
      T("Updating Gateway {{.GatewayID}} under account {{.AccountName}} as user {{.Username}}...",
        utils::ProgressData(Context, {{"GatewayID", utils::Entity(id)}})),
      params, PrintGatewayDetails);
}

sdk::Status Gateway::Delete(const Invocation& invocation) {
  if (auto arguments = utils::RequireArguments(invocation, "GATEWAY_ID"); !arguments) return arguments;
  const std::string& id = invocation.Args()[0];

  // The "f" flag skips the question and goes straight to the deletion.
  if (!invocation.Bool("f")) {
    auto confirmed = UI.Confirm(
        T("This will delete Gateway {{.GatewayID}} and cannot be undone. Continue [y/N] ?", {{"GatewayID", id}}));
    // `confirmed` itself says whether an answer was obtained, and the value inside it is the
    // answer. No answer is a failure with exit status 1.
    if (!confirmed) return sdk::Fail(sdk::cli::ExitError(1, utils::ConfirmFailureText(confirmed.error())));
    if (!*confirmed) {
      // Declining is a normal outcome: the command returns success and the service is not called.
      UI.Say(T("Aborted."));
      return {};
    }
  }

  // Announced only after the confirmation, so an aborted run does not claim to be deleting.
  UI.Say(T("Deleting Gateway {{.GatewayID}} under account {{.AccountName}} as user {{.Username}}...",
           utils::ProgressData(Context, {{"GatewayID", utils::Entity(id)}})));
  gw::DeleteGatewaysIDParams params;
  params.ID = id;
  params.Version = Version;
  // The returned record holds nothing of use here, so only failure is tested; the success messages
  // below are reached only when the service accepted the deletion.
  if (auto deleted = Client->Call<gw::DeleteGatewaysIDOperation>(&params); !deleted) {
    return sdk::Fail(utils::FailGotError(deleted.error(), UI));
  }
  UI.Ok();
  UI.Say(T("Gateway {{.GatewayID}} is deleted.", {{"GatewayID", id}}));
  return {};
}

}  // namespace qn::plugin::commands::gateways

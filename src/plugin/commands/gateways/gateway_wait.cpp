// gateway-wait: reads a gateway until it reaches the operational status
// asked for, then shows it as gateway does.
#include "client/gateways/operations.h"
#include "plugin/commands/gateways/gateway.h"
#include "plugin/commands/gateways/gateway_view.h"
#include "plugin/i18n/translate.h"
#include "plugin/utils/fail_got_error.h"
#include "plugin/utils/flag_readers.h"
#include "plugin/utils/json_output.h"
#include "plugin/utils/progress.h"
#include "plugin/utils/usage_errors.h"
#include "plugin/utils/wait_for_state.h"

namespace qn::plugin::commands::gateways {

using i18n::T;

// Checks the argument, the status flag and the timing before anything is printed or requested, so
// a usage error comes alone. WaitForState then drives the callbacks set up here; they capture
// locals by reference and must not be called after this method returns.
sdk::Status Gateway::Wait(const sdk::cli::Invocation& invocation) {
  if (auto arguments = utils::RequireArguments(invocation, "GATEWAY_ID"); !arguments) return arguments;
  const std::string& id = invocation.Args()[0];
  const std::string wanted = invocation.String("operational-status");
  if (wanted.empty()) return sdk::Fail(utils::NewMissingMultipleFlagsError({"operational-status"}));
  auto timing = utils::GetWaitTiming(invocation);
  if (!timing) return sdk::Fail(timing.error());
  const bool json = utils::IsJSONFormat(utils::GetOutputFormat(invocation));
  // The JSON document goes out through the same UI later, so this line of prose is left out in
  // that mode.
  if (!json) {
    UI.Say(
        T("Waiting for Gateway {{.GatewayID}} to reach the operational status {{.Status}} under account "
          "{{.AccountName}} as user {{.Username}}...",
          utils::ProgressData(Context, {{"GatewayID", utils::Entity(id)}, {"Status", utils::Entity(wanted)}})));
  }

  client::models::Gateway gateway;
  const std::string seconds = std::to_string(timing->timeout.count());
  utils::WaitTarget target;
  target.wanted = wanted;
  // Gives WaitForState only the status, but keeps the whole record in gateway, so the final output
  // shows the last successful reading without another request. A failed read returns before the
  // assignment and leaves the earlier record in place.
  target.read = [&]() -> sdk::Result<std::string> {
    client::gateways::GetGatewaysIDParams params;
    params.ID = id;
    params.Version = Version;
    auto reply = Client->Call<client::gateways::GetGatewaysIDOperation>(&params);
    if (!reply) return sdk::Fail(reply.error());
    gateway = std::move(reply->Payload);
    return gateway.OperationalStatus;
  };
  // With ID g1, wanted status provisioned, 600 seconds and last state configuring, the English
  // text ends "within 600 s; it is configuring." An empty state has nothing to name, hence the
  // separate sentence.
  target.timed_out = [&](const std::string& state) {
    sdk::i18n::TemplateData data{{"GatewayID", id}, {"Status", wanted}, {"Seconds", seconds}, {"State", state}};
    if (state.empty()) {
      return T(
          "Gateway {{.GatewayID}} did not reach the operational status {{.Status}} within {{.Seconds}} s;"
          " its state could not be read.",
          data);
    }
    return T(
        "Gateway {{.GatewayID}} did not reach the operational status {{.Status}} within {{.Seconds}} s;"
        " it is {{.State}}.",
        data);
  };
  target.gone = T("Gateway {{.GatewayID}} no longer exists.", {{"GatewayID", id}});
  if (auto reached = utils::WaitForState(UI, *timing, json, target); !reached) return reached;

  if (json) {
    utils::WriteJSON(gateway, UI);
  } else {
    PrintGatewayDetails(gateway, UI);
  }
  return {};
}

}  // namespace qn::plugin::commands::gateways

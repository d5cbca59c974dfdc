// virtual-connection-wait: reads a virtual connection until it reaches the
// status asked for, then shows it as virtual-connection does. Waiting for
// "attached" ends at once in a state from which no attachment follows.
#include <algorithm>
#include <array>

#include "client/virtual_connections/operations.h"
#include "plugin/commands/virtual_connections/virtual_connection.h"
#include "plugin/commands/virtual_connections/virtual_connection_view.h"
#include "plugin/errors/invalid_usage_error.h"
#include "plugin/i18n/translate.h"
#include "plugin/utils/flag_readers.h"
#include "plugin/utils/json_output.h"
#include "plugin/utils/progress.h"
#include "plugin/utils/usage_errors.h"
#include "plugin/utils/wait_for_state.h"
#include "sdk/terminal/control_escapes.h"
#include "sdk/text/ascii_case.h"

namespace qn::plugin::commands::virtual_connections {
namespace {

using i18n::T;

// Every state a virtual connection can be in.
constexpr std::array<std::string_view, 8> kStates = {"pending",
                                                     "attached",
                                                     "approval_pending",
                                                     "rejected",
                                                     "expired",
                                                     "deleting",
                                                     "detached_by_network_pending",
                                                     "detached_by_network"};
// The states from which a connection does not become attached.
constexpr std::array<std::string_view, 5> kNeverAttached = {"rejected", "expired", "deleting",
                                                            "detached_by_network_pending", "detached_by_network"};

}  // namespace

// The lambdas below capture locals of this frame by reference, so `target` must not be kept or
// called after Wait returns. Usage mistakes and bad timing values are answered before the progress
// line is printed and before the first read.
sdk::Status VirtualConnection::Wait(const sdk::cli::Invocation& invocation) {
  // Has to come first: the two argument reads below index Args() with no length check of their
  // own.
  if (auto arguments = utils::RequireArguments(invocation, "GATEWAY_ID", "VIRTUAL_CONNECTION_ID"); !arguments) {
    return arguments;
  }
  const std::string& gateway_id = invocation.Args()[0];
  const std::string& id = invocation.Args()[1];
  const std::string wanted = invocation.String("status");
  if (wanted.empty()) return sdk::Fail(utils::NewMissingMultipleFlagsError({"status"}));
  // The lower-case copy serves the checks, so "Attached" is accepted; messages keep the spelling
  // the user typed.
  const std::string lower_wanted = sdk::text::AsciiLower(wanted);
  if (std::find(kStates.begin(), kStates.end(), lower_wanted) == kStates.end()) {
    std::string values;
    // The bar is put before each state but the first, when `values` is still empty: "pending",
    // then "pending|attached", and so on.
    for (std::string_view state : kStates) values += (values.empty() ? "" : "|") + std::string(state);
    return sdk::Fail(
        errors::InvalidUsageError(T("Flag '--status' must be one of {{.Values}}: {{.Value}}",
                                    {{"Values", values}, {"Value", sdk::terminal::EscapeControls(wanted)}})));
  }
  auto timing = utils::GetWaitTiming(invocation);
  if (!timing) return sdk::Fail(timing.error());
  const bool json = utils::IsJSONFormat(utils::GetOutputFormat(invocation));
  // In JSON mode this line is left out so that it does not mix with the JSON document.
  if (!json) {
    UI.Say(
        T("Waiting for Virtual Connection {{.VirtualConnectionID}} of Gateway {{.GatewayID}} to reach the status "
          "{{.Status}} under account {{.AccountName}} as user {{.Username}}...",
          utils::ProgressData(Context, {{"VirtualConnectionID", utils::Entity(id)},
                                        {"GatewayID", utils::Entity(gateway_id)},
                                        {"Status", utils::Entity(wanted)}})));
  }

  // Declared outside the read callback because each successful read overwrites it; after the wait
  // it holds the connection to show, with no further request.
  client::models::VirtualConnection connection;
  const std::string seconds = std::to_string(timing->timeout.count());
  utils::WaitTarget target;
  target.wanted = wanted;
  target.read = [&]() -> sdk::Result<std::string> {
    client::virtual_connections::GetGatewaysGatewayIDVirtualConnectionsIDParams params;
    params.GatewayID = gateway_id;
    params.ID = id;
    params.Version = Version;
    auto reply = Client->Call<client::virtual_connections::GetGatewaysGatewayIDVirtualConnectionsIDOperation>(&params);
    // Returns before `connection` is assigned, so a failed read leaves the last good one in place.
    if (!reply) return sdk::Fail(reply.error());
    connection = std::move(reply->Payload);
    // The status is taken from `connection`, not from the reply, whose payload has just been moved
    // away.
    return connection.Status;
  };
  // Set for "attached" alone. There a read of "expired" counts as hopeless and "pending" does not;
  // with --status rejected, "expired" is not judged hopeless.
  if (lower_wanted == "attached") {
    target.hopeless = [](std::string_view state) {
      return std::find(kNeverAttached.begin(), kNeverAttached.end(), state) != kNeverAttached.end();
    };
  }
  target.cannot_follow = [&](const std::string& state) {
    return T("Virtual Connection {{.VirtualConnectionID}} is {{.State}}; it will not become {{.Status}}.",
             {{"VirtualConnectionID", id}, {"State", state}, {"Status", wanted}});
  };
  target.timed_out = [&](const std::string& state) {
    sdk::i18n::TemplateData data{
        {"VirtualConnectionID", id}, {"Status", wanted}, {"Seconds", seconds}, {"State", state}};
    // An empty state means there is no reading to name. The two cases are whole sentences, not
    // joined pieces, because each English text is the id its translation is looked up by.
    if (state.empty()) {
      return T(
          "Virtual Connection {{.VirtualConnectionID}} did not reach the status {{.Status}} within {{.Seconds}} s;"
          " its state could not be read.",
          data);
    }
    return T(
        "Virtual Connection {{.VirtualConnectionID}} did not reach the status {{.Status}} within {{.Seconds}} s;"
        " it is {{.State}}.",
        data);
  };
  // A finished text rather than a callback, since it depends on no state that is read later.
  target.gone = T("Virtual Connection {{.VirtualConnectionID}} no longer exists.", {{"VirtualConnectionID", id}});
  // On failure nothing of `connection` is shown; the error alone goes back to the caller.
  if (auto reached = utils::WaitForState(UI, *timing, json, target); !reached) return reached;

  if (json) {
    utils::WriteJSON(connection, UI);
  } else {
    PrintVirtualConnectionDetails(connection, UI);
  }
  return {};
}

}  // namespace qn::plugin::commands::virtual_connections

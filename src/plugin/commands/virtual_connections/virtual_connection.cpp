/*
 * Lists, shows, creates, changes and deletes the virtual connections of a gateway. Each method
 * checks its arguments and flags first, so bad usage ends before any request is made, then fills
 * the parameters and adds the API version date. List hands over to ListCommand; Get, Create and
 * Set hand over to RecordCommand and share one detail view. Delete has no record to show, so it
 * makes its call and reports the outcome itself.
 */
#include "plugin/commands/virtual_connections/virtual_connection.h"

#include <vector>

#include "client/virtual_connections/operations.h"
#include "plugin/commands/virtual_connections/virtual_connection_view.h"
#include "plugin/i18n/translate.h"
#include "plugin/utils/fail_got_error.h"
#include "plugin/utils/flag_readers.h"
#include "plugin/utils/hints.h"
#include "plugin/utils/list_command.h"
#include "plugin/utils/progress.h"
#include "plugin/utils/record_command.h"
#include "plugin/utils/usage_errors.h"

namespace qn::plugin::commands::virtual_connections {
namespace {

namespace vc = client::virtual_connections;
namespace models = client::models;
using i18n::T;
using sdk::cli::Invocation;

// The argument names the usage errors show (the list writes its one with a blank).
constexpr const char* kListArguments = "GATEWAY ID";
constexpr const char* kGatewayArgument = "GATEWAY_ID";
constexpr const char* kConnectionArgument = "VIRTUALCONNECTION_ID";

}  // namespace

sdk::Status VirtualConnection::List(const Invocation& invocation) {
  if (auto arguments = utils::RequireArguments(invocation, kListArguments); !arguments) return arguments;
  // A reference into the invocation's arguments, not into params, so the progress text can still
  // use it when params is moved below.
  const std::string& gateway_id = invocation.Args()[0];
  // No page size is asked for: the service chooses it.
  vc::GetGatewaysGatewayIDVirtualConnectionsParams params;
  params.GatewayID = gateway_id;
  params.Version = Version;
  return utils::ListCommand<vc::GetGatewaysGatewayIDVirtualConnectionsOperation>(
      *this, invocation,
      {T("Listing Virtual Connections for GatewayID:{{.GatewayID}} under account {{.AccountName}} as user "
         "{{.Username}}...",
         utils::ProgressData(Context, {{"GatewayID", utils::Entity(gateway_id)}})),
       T("Failed to list virtual connections for the gateway."), T("No gateway virual connections were found.")},
      std::move(params), PrintVirtualConnectionTable);
}

sdk::Status VirtualConnection::Get(const Invocation& invocation) {
  if (auto arguments = utils::RequireArguments(invocation, kGatewayArgument, kConnectionArgument); !arguments)
    return arguments;
  // The gateway comes first and the connection second, here and in Set and Delete. Both are plain
  // strings, so nothing but this order tells them apart.
  const std::string& gateway_id = invocation.Args()[0];
  const std::string& id = invocation.Args()[1];
  vc::GetGatewaysGatewayIDVirtualConnectionsIDParams params;
  params.GatewayID = gateway_id;
  params.ID = id;
  params.Version = Version;
  return utils::RecordCommand<vc::GetGatewaysGatewayIDVirtualConnectionsIDOperation>(
      *this, invocation,
      T("Listing Virtual Connection for GatewayID:{{.GatewayID}} under account {{.AccountName}} as user "
        "{{.Username}}...",
        utils::ProgressData(Context, {{"GatewayID", utils::Entity(gateway_id)}})),
      params, PrintVirtualConnectionDetails);
}

sdk::Status VirtualConnection::Create(const Invocation& invocation) {
  if (auto arguments = utils::RequireArguments(invocation, kGatewayArgument); !arguments) return arguments;
  const std::string& gateway_id = invocation.Args()[0];

  auto type = utils::GetType(invocation);
  auto network_id = utils::GetNetworkID(invocation);
  auto name = utils::GetName(invocation);
  // Missing flags are collected and reported in one error, so the user need not find them one run
  // at a time. With no flags at all the list is type, network-id, name. With type "Classic" and a
  // name but no network it is network-id alone, because the comparison is case-sensitive.
  std::vector<std::string> missing;
  if (!type) missing.push_back("type");
  // Only a classic connection (spelt exactly so) needs no network.
  if (!network_id && type.value_or("") != "classic") missing.push_back("network-id");
  if (!name) missing.push_back("name");
  if (!missing.empty()) return sdk::Fail(utils::NewMissingMultipleFlagsError(missing));

  vc::PostGatewaysGatewayIDVirtualConnectionsParams params;
  params.Body.Name = *name;
  // Empty only for a classic connection given without a network, since the check above stops the
  // other types. A network given with a classic connection is still sent.
  params.Body.NetworkID = network_id.value_or("");
  // Name and type can be dereferenced here because an absent one has already ended the method
  // through the missing list.
  params.Body.Type = *type;
  params.GatewayID = gateway_id;
  params.Version = Version;
  return utils::RecordCommand<vc::PostGatewaysGatewayIDVirtualConnectionsOperation>(
      *this, invocation,
      T("Creating Virtual Connection under account {{.AccountName}} as user {{.Username}}...",
        utils::ProgressData(Context)),
      params, PrintVirtualConnectionDetails);
}

sdk::Status VirtualConnection::Set(const Invocation& invocation) {
  if (auto arguments = utils::RequireArguments(invocation, kGatewayArgument, kConnectionArgument); !arguments)
    return arguments;
  const std::string& gateway_id = invocation.Args()[0];
  const std::string& id = invocation.Args()[1];

  auto name = utils::GetName(invocation);
  auto status = utils::GetStatus(invocation);
  // Either flag is enough, but with neither there is nothing to change, so the command stops
  // before sending an update.
  if (!name && !status) return sdk::Fail(utils::NewAtLeastOneFlagsError("name", "status"));

  vc::PatchGatewaysGatewayIDVirtualConnectionsIDParams params;
  // Empty values are left out of the body, so only what was given changes.
  params.Body.Name = name.value_or("");
  params.Body.Status = status.value_or("");
  params.GatewayID = gateway_id;
  params.ID = id;
  params.Version = Version;
  return utils::RecordCommand<vc::PatchGatewaysGatewayIDVirtualConnectionsIDOperation>(
      *this, invocation,
      T("Updating Virtual Connection {{.VirtualConnectionID}} under account {{.AccountName}} as user "
        "{{.Username}}...",
        utils::ProgressData(Context, {{"VirtualConnectionID", utils::Entity(id)}})),
      params, PrintVirtualConnectionDetails);
}

sdk::Status VirtualConnection::Delete(const Invocation& invocation) {
  if (auto arguments = utils::RequireArguments(invocation, kGatewayArgument, kConnectionArgument); !arguments)
    return arguments;
  const std::string& gateway_id = invocation.Args()[0];
  const std::string& id = invocation.Args()[1];

  // The f flag skips the question altogether, which lets a script delete without a prompt.
  if (!invocation.Bool("f")) {
    auto confirmed = UI.Confirm(T("This will delete Virtual Connection {{.VirtualConnectionID}} and cannot be undone. "
                                  "Continue [y/N] ?",
                                  {{"VirtualConnectionID", id}}));
    // Two outcomes are kept apart: confirmed without a value means that no answer could be
    // obtained and exits with status 1, while an answer of no is a normal choice, prints
    // "Aborted." and returns success. Neither path reaches the request.
    if (!confirmed) return sdk::Fail(sdk::cli::ExitError(1, utils::ConfirmFailureText(confirmed.error())));
    if (!*confirmed) {
      UI.Say(T("Aborted."));
      return {};
    }
  }

  UI.Say(T("Deleting Virtual Connection {{.VirtualConnectionID}} under account {{.AccountName}} as user "
           "{{.Username}}...",
           utils::ProgressData(Context, {{"VirtualConnectionID", utils::Entity(id)}})));
  vc::DeleteGatewaysGatewayIDVirtualConnectionsIDParams params;
  params.GatewayID = gateway_id;
  params.ID = id;
  params.Version = Version;
  // Called directly on the client, so the error is passed through FailGotError here. The OK and
  // the closing message follow only when the call succeeded.
  if (auto deleted = Client->Call<vc::DeleteGatewaysGatewayIDVirtualConnectionsIDOperation>(&params); !deleted) {
    return sdk::Fail(utils::FailGotError(deleted.error(), UI));
  }
  UI.Ok();
  UI.Say(T("Virtual Connection {{.VirtualConnectionID}} is deleted.", {{"VirtualConnectionID", id}}));
  return {};
}

}  // namespace qn::plugin::commands::virtual_connections

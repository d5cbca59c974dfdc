#include "plugin/commands/virtual_connections/virtual_connection.h"

#include <vector>

#include "client/api_client/api_client.h"
#include "plugin/commands/virtual_connections/virtual_connection_view.h"
#include "plugin/i18n/translate.h"
#include "plugin/utils/fail_got_error.h"
#include "plugin/utils/flag_readers.h"
#include "plugin/utils/hints.h"
#include "plugin/utils/json_output.h"
#include "plugin/utils/list_command.h"
#include "plugin/utils/pagination.h"
#include "plugin/utils/progress.h"
#include "plugin/utils/usage_errors.h"

namespace qn::plugin::commands::virtual_connections {
namespace {

namespace vc = client::virtual_connections;
namespace models = client::models;
using i18n::T;
using sdk::cli::Invocation;

// The argument names the usage errors show.
constexpr const char* kListArguments = "GATEWAY ID";
constexpr const char* kCreateArguments = "GATEWAY_ID";
constexpr const char* kConnectionArguments = "GATEWAY_ID and VIRTUALCONNECTION_ID";

// One connection as the command's result: the JSON object, or the detail view.
void Show(const models::VirtualConnection& connection, bool json, sdk::terminal::UI& ui) {
  if (json) {
    utils::WriteJSON(connection, ui);
  } else {
    PrintVirtualConnectionDetails(connection, ui);
  }
}

}  // namespace

VirtualConnection NewVirtualConnection(sdk::terminal::UI& ui, sdk::plugin::PluginContext& context) {
  return VirtualConnection{ui, context,
                           std::make_unique<vc::Client>(context, nullptr, client::api_client::ServiceEndpoint()),
                           client::api_client::APIVersionDate()};
}

sdk::Status VirtualConnection::List(const Invocation& invocation) {
  if (auto arguments = utils::RequireArguments(invocation, 1, kListArguments); !arguments) return arguments;
  const std::string& gateway_id = invocation.Args()[0];
  const bool json = utils::IsJSONFormat(utils::GetOutputFormat(invocation));
  if (!json) {
    UI.Say(T("Listing Virtual Connections for GatewayID:{{.GatewayID}} under account {{.AccountName}} as user "
             "{{.Username}}...",
             utils::ProgressData(Context, {{"GatewayID", utils::Entity(gateway_id)}})));
  }

  // No page size is asked for: the service chooses it.
  vc::GetGatewaysGatewayIDVirtualConnectionsParams params;
  params.GatewayID = gateway_id;
  params.Version = Version;
  auto connections = utils::ReadAllPages(
      &models::VirtualConnectionPage::VirtualConnections,
      utils::PageFetcher(std::move(params), [this](const vc::GetGatewaysGatewayIDVirtualConnectionsParams* page) {
        return Client->GetGatewaysGatewayIDVirtualConnections(page);
      }));
  return utils::ShowList(connections, json, UI, T("Failed to list virtual connections for the gateway."),
                         T("No gateway virual connections were found."), PrintVirtualConnectionTable);
}

sdk::Status VirtualConnection::Get(const Invocation& invocation) {
  if (auto arguments = utils::RequireArguments(invocation, 2, kConnectionArguments); !arguments) return arguments;
  const std::string& gateway_id = invocation.Args()[0];
  const std::string& id = invocation.Args()[1];
  const bool json = utils::IsJSONFormat(utils::GetOutputFormat(invocation));
  if (!json) {
    UI.Say(T("Listing Virtual Connection for GatewayID:{{.GatewayID}} under account {{.AccountName}} as user "
             "{{.Username}}...",
             utils::ProgressData(Context, {{"GatewayID", utils::Entity(gateway_id)}})));
  }

  vc::GetGatewaysGatewayIDVirtualConnectionsIDParams params;
  params.GatewayID = gateway_id;
  params.ID = id;
  params.Version = Version;
  auto reply = Client->GetGatewaysGatewayIDVirtualConnectionsID(&params);
  if (!reply) return sdk::Fail(utils::FailGotError(reply.error(), UI));
  Show(reply->Payload, json, UI);
  return {};
}

sdk::Status VirtualConnection::Create(const Invocation& invocation) {
  if (auto arguments = utils::RequireArguments(invocation, 1, kCreateArguments); !arguments) return arguments;
  const std::string& gateway_id = invocation.Args()[0];

  auto type = utils::GetType(invocation);
  auto network_id = utils::GetNetworkID(invocation);
  auto name = utils::GetName(invocation);
  std::vector<std::string> missing;
  if (!type) missing.push_back("type");
  // Only a classic connection (spelt exactly so) needs no network.
  if (!network_id && type.value_or("") != "classic") missing.push_back("network-id");
  if (!name) missing.push_back("name");
  if (!missing.empty()) return sdk::Fail(utils::NewMissingMultipleFlagsError(missing));

  const bool json = utils::IsJSONFormat(utils::GetOutputFormat(invocation));
  if (!json) {
    UI.Say(T("Creating Virtual Connection under account {{.AccountName}} as user {{.Username}}...",
             utils::ProgressData(Context)));
  }

  vc::PostGatewaysGatewayIDVirtualConnectionsParams params;
  params.Body.Name = *name;
  params.Body.NetworkID = network_id.value_or("");
  params.Body.Type = *type;
  params.GatewayID = gateway_id;
  params.Version = Version;
  auto reply = Client->PostGatewaysGatewayIDVirtualConnections(&params);
  if (!reply) return sdk::Fail(utils::FailGotError(reply.error(), UI));
  Show(reply->Payload, json, UI);
  return {};
}

sdk::Status VirtualConnection::Set(const Invocation& invocation) {
  if (auto arguments = utils::RequireArguments(invocation, 2, kConnectionArguments); !arguments) return arguments;
  const std::string& gateway_id = invocation.Args()[0];
  const std::string& id = invocation.Args()[1];

  auto name = utils::GetName(invocation);
  auto status = utils::GetStatus(invocation);
  if (!name && !status) return sdk::Fail(utils::NewAtLeastOneFlagsError("name", "status"));

  const bool json = utils::IsJSONFormat(utils::GetOutputFormat(invocation));
  if (!json) {
    UI.Say(T("Updating Virtual Connection {{.VirtualConnectionID}} under account {{.AccountName}} as user "
             "{{.Username}}...",
             utils::ProgressData(Context, {{"VirtualConnectionID", utils::Entity(id)}})));
  }

  vc::PatchGatewaysGatewayIDVirtualConnectionsIDParams params;
  // Empty values are left out of the body, so only what was given changes.
  params.Body.Name = name.value_or("");
  params.Body.Status = status.value_or("");
  params.GatewayID = gateway_id;
  params.ID = id;
  params.Version = Version;
  auto reply = Client->PatchGatewaysGatewayIDVirtualConnectionsID(&params);
  if (!reply) return sdk::Fail(utils::FailGotError(reply.error(), UI));
  Show(reply->Payload, json, UI);
  return {};
}

sdk::Status VirtualConnection::Delete(const Invocation& invocation) {
  if (auto arguments = utils::RequireArguments(invocation, 2, kConnectionArguments); !arguments) return arguments;
  const std::string& gateway_id = invocation.Args()[0];
  const std::string& id = invocation.Args()[1];

  if (!invocation.Bool("f")) {
    auto confirmed = UI.Confirm(T("This will delete Virtual Connection {{.VirtualConnectionID}} and cannot be undone. "
                                  "Continue [y/N] ?",
                                  {{"VirtualConnectionID", id}}));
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
  if (auto deleted = Client->DeleteGatewaysGatewayIDVirtualConnectionsID(&params); !deleted) {
    return sdk::Fail(utils::FailGotError(deleted.error(), UI));
  }
  UI.Ok();
  UI.Say(T("Virtual Connection {{.VirtualConnectionID}} is deleted.", {{"VirtualConnectionID", id}}));
  return {};
}

ActionMap GetVirtualConnectionMap(sdk::plugin::PluginContext& context, sdk::terminal::UI& ui) {
  auto bind = [&context, &ui](sdk::Status (VirtualConnection::*action)(const Invocation&)) -> sdk::cli::Action {
    return [&context, &ui, action](Invocation& invocation) {
      return (NewVirtualConnection(ui, context).*action)(invocation);
    };
  };
  return {
      {"virtual-connections", bind(&VirtualConnection::List)},
      {"virtual-connection", bind(&VirtualConnection::Get)},
      {"virtual-connection-create", bind(&VirtualConnection::Create)},
      {"virtual-connection-update", bind(&VirtualConnection::Set)},
      {"virtual-connection-delete", bind(&VirtualConnection::Delete)},
      {"virtual-connection-wait", bind(&VirtualConnection::Wait)},
  };
}

}  // namespace qn::plugin::commands::virtual_connections

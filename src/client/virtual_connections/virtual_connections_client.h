// The virtual connection endpoint module: list, read, create, update and
// delete the virtual connections of one gateway.
#pragma once

#include <memory>
#include <string>

#include "client/api_client/api_client.h"
#include "client/virtual_connections/operations.h"
#include "sdk/error.h"
#include "sdk/http/transport.h"
#include "sdk/plugin/plugin_context.h"

namespace qn::client::virtual_connections {

// Each operation takes its parameter record (a null one fails with
// "parameter cannot be nil") and returns its success record or the error.
class Client {
 public:
  Client(sdk::plugin::PluginContext& context, std::shared_ptr<sdk::http::Transport> transport, std::string base_url);

  sdk::Result<DeleteGatewaysGatewayIDVirtualConnectionsIDNoContent> DeleteGatewaysGatewayIDVirtualConnectionsID(
      const DeleteGatewaysGatewayIDVirtualConnectionsIDParams* params);
  sdk::Result<GetGatewaysGatewayIDVirtualConnectionsOK> GetGatewaysGatewayIDVirtualConnections(
      const GetGatewaysGatewayIDVirtualConnectionsParams* params);
  sdk::Result<GetGatewaysGatewayIDVirtualConnectionsIDOK> GetGatewaysGatewayIDVirtualConnectionsID(
      const GetGatewaysGatewayIDVirtualConnectionsIDParams* params);
  sdk::Result<PatchGatewaysGatewayIDVirtualConnectionsIDOK> PatchGatewaysGatewayIDVirtualConnectionsID(
      const PatchGatewaysGatewayIDVirtualConnectionsIDParams* params);
  sdk::Result<PostGatewaysGatewayIDVirtualConnectionsCreated> PostGatewaysGatewayIDVirtualConnections(
      const PostGatewaysGatewayIDVirtualConnectionsParams* params);

 private:
  api_client::APIClient api_;
};

}  // namespace qn::client::virtual_connections

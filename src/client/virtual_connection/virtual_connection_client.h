// The virtual connection endpoint module: list, read, create, update and
// delete the virtual connections of one gateway. Commands hold the
// VirtualConnectionClient interface, so tests can put a fake in its place.
#pragma once

#include <memory>
#include <string>

#include "client/api_client/api_client.h"
#include "client/virtual_connection/operations.h"
#include "sdk/error.h"
#include "sdk/http/transport.h"
#include "sdk/plugin/plugin_context.h"

namespace qn::client::virtual_connection {

// Each operation takes its parameter record (a null one fails with
// "parameter cannot be nil") and returns its success record or the error.
class VirtualConnectionClient {
 public:
  virtual ~VirtualConnectionClient() = default;
  virtual sdk::Result<DeleteGatewaysGatewayIDVirtualConnectionsIDNoContent> DeleteGatewaysGatewayIDVirtualConnectionsID(
      const DeleteGatewaysGatewayIDVirtualConnectionsIDParams* params) = 0;
  virtual sdk::Result<GetGatewaysGatewayIDVirtualConnectionsOK> GetGatewaysGatewayIDVirtualConnections(
      const GetGatewaysGatewayIDVirtualConnectionsParams* params) = 0;
  virtual sdk::Result<GetGatewaysGatewayIDVirtualConnectionsIDOK> GetGatewaysGatewayIDVirtualConnectionsID(
      const GetGatewaysGatewayIDVirtualConnectionsIDParams* params) = 0;
  virtual sdk::Result<PatchGatewaysGatewayIDVirtualConnectionsIDOK> PatchGatewaysGatewayIDVirtualConnectionsID(
      const PatchGatewaysGatewayIDVirtualConnectionsIDParams* params) = 0;
  virtual sdk::Result<PostGatewaysGatewayIDVirtualConnectionsCreated> PostGatewaysGatewayIDVirtualConnections(
      const PostGatewaysGatewayIDVirtualConnectionsParams* params) = 0;
};

class Client : public VirtualConnectionClient {
 public:
  Client(sdk::plugin::PluginContext& context, std::shared_ptr<sdk::http::Transport> transport, std::string base_url);

  sdk::Result<DeleteGatewaysGatewayIDVirtualConnectionsIDNoContent> DeleteGatewaysGatewayIDVirtualConnectionsID(
      const DeleteGatewaysGatewayIDVirtualConnectionsIDParams* params) override;
  sdk::Result<GetGatewaysGatewayIDVirtualConnectionsOK> GetGatewaysGatewayIDVirtualConnections(
      const GetGatewaysGatewayIDVirtualConnectionsParams* params) override;
  sdk::Result<GetGatewaysGatewayIDVirtualConnectionsIDOK> GetGatewaysGatewayIDVirtualConnectionsID(
      const GetGatewaysGatewayIDVirtualConnectionsIDParams* params) override;
  sdk::Result<PatchGatewaysGatewayIDVirtualConnectionsIDOK> PatchGatewaysGatewayIDVirtualConnectionsID(
      const PatchGatewaysGatewayIDVirtualConnectionsIDParams* params) override;
  sdk::Result<PostGatewaysGatewayIDVirtualConnectionsCreated> PostGatewaysGatewayIDVirtualConnections(
      const PostGatewaysGatewayIDVirtualConnectionsParams* params) override;

 private:
  api_client::APIClient api_;
};

// A client of the service at `base_url`; without a transport of its own the
// API client makes the standard one.
std::unique_ptr<VirtualConnectionClient> NewClient(sdk::plugin::PluginContext& context,
                                                   std::shared_ptr<sdk::http::Transport> transport,
                                                   std::string base_url);

}  // namespace qn::client::virtual_connection

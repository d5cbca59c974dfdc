// The gateway endpoint module: list, read, create, update and delete
// gateways. Commands hold the GatewayClient interface, so tests can put a
// fake in its place.
#pragma once

#include <memory>
#include <string>

#include "client/api_client/api_client.h"
#include "client/gateways/operations.h"
#include "sdk/error.h"
#include "sdk/http/transport.h"
#include "sdk/plugin/plugin_context.h"

namespace qn::client::gateways {

// Each operation takes its parameter record (a null one fails with
// "parameter cannot be nil") and returns its success record or the error.
class GatewayClient {
 public:
  virtual ~GatewayClient() = default;
  virtual sdk::Result<DeleteGatewaysIDNoContent> DeleteGatewaysID(const DeleteGatewaysIDParams* params) = 0;
  virtual sdk::Result<GetGatewaysOK> GetGateways(const GetGatewaysParams* params) = 0;
  virtual sdk::Result<GetGatewaysIDOK> GetGatewaysID(const GetGatewaysIDParams* params) = 0;
  virtual sdk::Result<PatchGatewaysIDOK> PatchGatewaysID(const PatchGatewaysIDParams* params) = 0;
  virtual sdk::Result<PostGatewaysCreated> PostGateways(const PostGatewaysParams* params) = 0;
};

class Client : public GatewayClient {
 public:
  Client(sdk::plugin::PluginContext& context, std::shared_ptr<sdk::http::Transport> transport, std::string base_url);

  sdk::Result<DeleteGatewaysIDNoContent> DeleteGatewaysID(const DeleteGatewaysIDParams* params) override;
  sdk::Result<GetGatewaysOK> GetGateways(const GetGatewaysParams* params) override;
  sdk::Result<GetGatewaysIDOK> GetGatewaysID(const GetGatewaysIDParams* params) override;
  sdk::Result<PatchGatewaysIDOK> PatchGatewaysID(const PatchGatewaysIDParams* params) override;
  sdk::Result<PostGatewaysCreated> PostGateways(const PostGatewaysParams* params) override;

 private:
  sdk::plugin::PluginContext& context_;
  api_client::APIClient api_;
};

}  // namespace qn::client::gateways

// The LOA endpoint module: download a gateway's letter of authorisation.
#pragma once

#include <memory>
#include <string>

#include "client/api_client/api_client.h"
#include "client/loas/operations.h"
#include "sdk/error.h"
#include "sdk/http/transport.h"
#include "sdk/plugin/plugin_context.h"

namespace qn::client::loas {

// The operation takes its parameter record (a null one fails with
// "parameter cannot be nil") and returns its success record or the error.
class Client {
 public:
  Client(sdk::plugin::PluginContext& context, std::shared_ptr<sdk::http::Transport> transport, std::string base_url);

  sdk::Result<GetGatewaysGatewayIDLoasOK> GetGatewaysGatewayIDLoas(const GetGatewaysGatewayIDLoasParams* params);

 private:
  api_client::APIClient api_;
};

}  // namespace qn::client::loas

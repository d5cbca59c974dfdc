// The completion-notice endpoint module: download and upload a gateway's
// completion notice.
#pragma once

#include <memory>
#include <string>

#include "client/api_client/api_client.h"
#include "client/completion_notices/operations.h"
#include "sdk/error.h"
#include "sdk/http/transport.h"
#include "sdk/plugin/plugin_context.h"

namespace qn::client::completion_notices {

// Each operation takes its parameter record (a null one fails with
// "parameter cannot be nil") and returns its success record or the error.
class Client {
 public:
  Client(sdk::plugin::PluginContext& context, std::shared_ptr<sdk::http::Transport> transport, std::string base_url);

  sdk::Result<GetGatewaysGatewayIDCompletionNoticesOK> GetGatewaysGatewayIDCompletionNotices(
      const GetGatewaysGatewayIDCompletionNoticesParams* params);
  sdk::Result<PutGatewaysGatewayIDCompletionNoticesCreated> PutGatewaysGatewayIDCompletionNotices(
      const PutGatewaysGatewayIDCompletionNoticesParams* params);

 private:
  api_client::APIClient api_;
};

}  // namespace qn::client::completion_notices

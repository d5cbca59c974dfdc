// The completion-notice endpoint module: download and upload a gateway's
// completion notice. Commands hold the CompletionNoticesClient interface,
// so tests can put a fake in its place.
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
class CompletionNoticesClient {
 public:
  virtual ~CompletionNoticesClient() = default;
  virtual sdk::Result<GetGatewaysGatewayIDCompletionNoticesOK> GetGatewaysGatewayIDCompletionNotices(
      const GetGatewaysGatewayIDCompletionNoticesParams* params) = 0;
  virtual sdk::Result<PutGatewaysGatewayIDCompletionNoticesCreated> PutGatewaysGatewayIDCompletionNotices(
      const PutGatewaysGatewayIDCompletionNoticesParams* params) = 0;
};

class Client : public CompletionNoticesClient {
 public:
  Client(sdk::plugin::PluginContext& context, std::shared_ptr<sdk::http::Transport> transport, std::string base_url);

  sdk::Result<GetGatewaysGatewayIDCompletionNoticesOK> GetGatewaysGatewayIDCompletionNotices(
      const GetGatewaysGatewayIDCompletionNoticesParams* params) override;
  sdk::Result<PutGatewaysGatewayIDCompletionNoticesCreated> PutGatewaysGatewayIDCompletionNotices(
      const PutGatewaysGatewayIDCompletionNoticesParams* params) override;

 private:
  api_client::APIClient api_;
};

// A client of the service at `base_url`; without a transport of its own the
// API client makes the standard one.
std::unique_ptr<CompletionNoticesClient> NewClient(sdk::plugin::PluginContext& context,
                                                   std::shared_ptr<sdk::http::Transport> transport,
                                                   std::string base_url);

}  // namespace qn::client::completion_notices

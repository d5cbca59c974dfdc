/*
 * Binds each completion-notice operation to the shared Send template, which gets the verb, path
 * and statuses from the operation type and the values from the parameter record. Both calls go
 * through the one api_ set up in the constructor.
 */
#include "client/completion_notices/completion_notices_client.h"

#include "client/operation/send.h"

namespace qn::client::completion_notices {

Client::Client(sdk::plugin::PluginContext& context, std::shared_ptr<sdk::http::Transport> transport,
               std::string base_url)
    : api_(context, std::move(base_url), std::move(transport)) {
  // Set once here, before an operation can run, so that the download and the upload share the same
  // reply limit.
  api_.MaxReplyBytes = sdk::http::kMaxDocumentReplyBytes;  // the replies are PDF documents
}

sdk::Result<GetGatewaysGatewayIDCompletionNoticesOK> Client::GetGatewaysGatewayIDCompletionNotices(
    const GetGatewaysGatewayIDCompletionNoticesParams* params) {
  return operation::Send<GetGatewaysGatewayIDCompletionNoticesOperation>(api_, params);
}

sdk::Result<PutGatewaysGatewayIDCompletionNoticesCreated> Client::PutGatewaysGatewayIDCompletionNotices(
    const PutGatewaysGatewayIDCompletionNoticesParams* params) {
  return operation::Send<PutGatewaysGatewayIDCompletionNoticesOperation>(api_, params);
}

}  // namespace qn::client::completion_notices

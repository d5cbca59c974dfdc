/*
 * Sends the letter download through the shared Send template, using an api_ whose reply limit the
 * constructor sets for documents before a request can be made. The operation type supplies the
 * verb, path and statuses.
 */
#include "client/loas/loas_client.h"

#include "client/operation/send.h"

namespace qn::client::loas {

Client::Client(sdk::plugin::PluginContext& context, std::shared_ptr<sdk::http::Transport> transport,
               std::string base_url)
    : api_(context, std::move(base_url), std::move(transport)) {
  api_.MaxReplyBytes = sdk::http::kMaxDocumentReplyBytes;  // the replies are PDF documents
}

sdk::Result<GetGatewaysGatewayIDLoasOK> Client::GetGatewaysGatewayIDLoas(const GetGatewaysGatewayIDLoasParams* params) {
  return operation::Send<GetGatewaysGatewayIDLoasOperation>(api_, params);
}

}  // namespace qn::client::loas

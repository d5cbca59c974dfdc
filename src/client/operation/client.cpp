/*
 * Performs a call by lending it the API client; the call knows its operation, sends itself and
 * keeps the result.
 */
#include "client/operation/client.h"

namespace qn::client::operation {

ServiceClient::ServiceClient(sdk::plugin::PluginContext& context, std::shared_ptr<sdk::http::Transport> transport,
                             std::string base_url)
    : api_(context, std::move(base_url), std::move(transport)) {}

void ServiceClient::Perform(PendingCall& call) { call.SendThrough(api_); }

}  // namespace qn::client::operation

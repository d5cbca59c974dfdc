/*
 * Carries out the gateway operations by handing the client's api_ and the caller's parameter
 * record to the Send template, with the operation type choosing verb, path and result. The methods
 * keep no state between calls. The file also holds the compiled readers for these operations,
 * which operations.h only declares.
 */
#include "client/gateways/gateways_client.h"

#include "client/operation/send.h"

namespace qn::client::gateways {

// The context is kept by reference, so it must outlive this client; the base URL and the transport
// are moved into api_.
Client::Client(sdk::plugin::PluginContext& context, std::shared_ptr<sdk::http::Transport> transport,
               std::string base_url)
    : context_(context), api_(context, std::move(base_url), std::move(transport)) {}

sdk::Result<DeleteGatewaysIDNoContent> Client::DeleteGatewaysID(const DeleteGatewaysIDParams* params) {
  return operation::Send<DeleteGatewaysIDOperation>(api_, params);
}

sdk::Result<GetGatewaysOK> Client::GetGateways(const GetGatewaysParams* params) {
  return operation::Send<GetGatewaysOperation>(api_, params);
}

sdk::Result<GetGatewaysIDOK> Client::GetGatewaysID(const GetGatewaysIDParams* params) {
  return operation::Send<GetGatewaysIDOperation>(api_, params);
}

sdk::Result<PatchGatewaysIDOK> Client::PatchGatewaysID(const PatchGatewaysIDParams* params) {
  return operation::Send<PatchGatewaysIDOperation>(api_, params);
}

sdk::Result<PostGatewaysCreated> Client::PostGateways(const PostGatewaysParams* params) {
  return operation::Send<PostGatewaysOperation>(api_, params);
}

}  // namespace qn::client::gateways

namespace qn::client::operation {
// These definitions answer the extern declarations in operations.h. A new operation declared
// extern there needs its line here, or code using its reader can fail to link.
template class Reader<gateways::GetGatewaysOperation>;
template class Reader<gateways::GetGatewaysIDOperation>;
template class Reader<gateways::PostGatewaysOperation>;
template class Reader<gateways::PatchGatewaysIDOperation>;
template class Reader<gateways::DeleteGatewaysIDOperation>;
}  // namespace qn::client::operation

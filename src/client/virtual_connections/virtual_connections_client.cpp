/*
 * Turns each endpoint method into one call of operation::Send, with the operation table as
 * template argument and the shared api_ as the channel. The table supplies verb, path and
 * statuses, so the methods hold no request logic of their own, and a null parameter record is
 * refused in Send before the API client is used. The end of the file gives the readers their
 * single instantiation.
 */
#include "client/virtual_connections/virtual_connections_client.h"

#include "client/operation/send.h"

namespace qn::client::virtual_connections {

// The API client takes the base URL before the transport, the reverse of the order here. Both are
// moved, so the arguments are spent afterwards.
Client::Client(sdk::plugin::PluginContext& context, std::shared_ptr<sdk::http::Transport> transport,
               std::string base_url)
    : api_(context, std::move(base_url), std::move(transport)) {}

sdk::Result<DeleteGatewaysGatewayIDVirtualConnectionsIDNoContent> Client::DeleteGatewaysGatewayIDVirtualConnectionsID(
    const DeleteGatewaysGatewayIDVirtualConnectionsIDParams* params) {
  // The operation is named explicitly because it cannot be deduced: Send sees it only through the
  // nested type Operation::Params.
  return operation::Send<DeleteGatewaysGatewayIDVirtualConnectionsIDOperation>(api_, params);
}

sdk::Result<GetGatewaysGatewayIDVirtualConnectionsOK> Client::GetGatewaysGatewayIDVirtualConnections(
    const GetGatewaysGatewayIDVirtualConnectionsParams* params) {
  return operation::Send<GetGatewaysGatewayIDVirtualConnectionsOperation>(api_, params);
}

sdk::Result<GetGatewaysGatewayIDVirtualConnectionsIDOK> Client::GetGatewaysGatewayIDVirtualConnectionsID(
    const GetGatewaysGatewayIDVirtualConnectionsIDParams* params) {
  return operation::Send<GetGatewaysGatewayIDVirtualConnectionsIDOperation>(api_, params);
}

sdk::Result<PatchGatewaysGatewayIDVirtualConnectionsIDOK> Client::PatchGatewaysGatewayIDVirtualConnectionsID(
    const PatchGatewaysGatewayIDVirtualConnectionsIDParams* params) {
  return operation::Send<PatchGatewaysGatewayIDVirtualConnectionsIDOperation>(api_, params);
}

sdk::Result<PostGatewaysGatewayIDVirtualConnectionsCreated> Client::PostGatewaysGatewayIDVirtualConnections(
    const PostGatewaysGatewayIDVirtualConnectionsParams* params) {
  return operation::Send<PostGatewaysGatewayIDVirtualConnectionsOperation>(api_, params);
}

}  // namespace qn::client::virtual_connections

namespace qn::client::operation {
// These match the extern declarations in operations.h one for one and must stand in a namespace
// that encloses Reader.
template class Reader<virtual_connections::GetGatewaysGatewayIDVirtualConnectionsOperation>;
template class Reader<virtual_connections::GetGatewaysGatewayIDVirtualConnectionsIDOperation>;
template class Reader<virtual_connections::PostGatewaysGatewayIDVirtualConnectionsOperation>;
template class Reader<virtual_connections::PatchGatewaysGatewayIDVirtualConnectionsIDOperation>;
template class Reader<virtual_connections::DeleteGatewaysGatewayIDVirtualConnectionsIDOperation>;
}  // namespace qn::client::operation

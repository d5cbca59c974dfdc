/*
 * Passes the operation's table and the caller's parameters to the generic Send, which does the
 * exchange through the API client held here.
 */
#include "client/offering_speeds/offering_speeds_client.h"

#include "client/operation/send.h"

namespace qn::client::offering_speeds {

Client::Client(sdk::plugin::PluginContext& context, std::shared_ptr<sdk::http::Transport> transport,
               std::string base_url)
    : api_(context, std::move(base_url), std::move(transport)) {}

sdk::Result<GetOfferingTypesOfferingTypeSpeedsOK> Client::GetOfferingTypesOfferingTypeSpeeds(
    const GetOfferingTypesOfferingTypeSpeedsParams* params) {
  return operation::Send<GetOfferingTypesOfferingTypeSpeedsOperation>(api_, params);
}

}  // namespace qn::client::offering_speeds

namespace qn::client::operation {
// The extern declaration in operations.h relies on this definition, so the two must name the same
// operation.
template class Reader<offering_speeds::GetOfferingTypesOfferingTypeSpeedsOperation>;
}  // namespace qn::client::operation

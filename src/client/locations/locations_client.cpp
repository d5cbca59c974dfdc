/*
 * Runs the two location lookups through the shared Send template, each choosing its path and page
 * type by its operation type and taking its values from the parameter record. The readers for both
 * are compiled here.
 */
#include "client/locations/locations_client.h"

#include "client/operation/send.h"

namespace qn::client::locations {

Client::Client(sdk::plugin::PluginContext& context, std::shared_ptr<sdk::http::Transport> transport,
               std::string base_url)
    : api_(context, std::move(base_url), std::move(transport)) {}

sdk::Result<GetLocationsNameOfferingTypesTypeOK> Client::GetLocationsNameOfferingTypesType(
    const GetLocationsNameOfferingTypesTypeParams* params) {
  return operation::Send<GetLocationsNameOfferingTypesTypeOperation>(api_, params);
}

sdk::Result<GetOfferingTypesOfferingTypeLocationsOK> Client::GetOfferingTypesOfferingTypeLocations(
    const GetOfferingTypesOfferingTypeLocationsParams* params) {
  return operation::Send<GetOfferingTypesOfferingTypeLocationsOperation>(api_, params);
}

}  // namespace qn::client::locations

namespace qn::client::operation {
// Pairs with the extern declarations in operations.h; the order of the lines is free, but each
// operation declared there needs one here.
template class Reader<locations::GetOfferingTypesOfferingTypeLocationsOperation>;
template class Reader<locations::GetLocationsNameOfferingTypesTypeOperation>;
}  // namespace qn::client::operation

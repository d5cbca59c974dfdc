#include "client/models/page_envelopes.h"

namespace qn::client::models {

QN_MODEL_CODEC(, PageLink);
QN_MODEL_CODEC(, GetGatewaysOKBody);
QN_MODEL_CODEC(, GetGatewaysGatewayIDVirtualConnectionsOKBody);
QN_MODEL_CODEC(, GetOfferingTypesOfferingTypeLocationsOKBody);
QN_MODEL_CODEC(, GetLocationsNameOfferingTypesTypeOKBody);
QN_MODEL_CODEC(, GetOfferingTypesOfferingTypeSpeedsOKBody);

}  // namespace qn::client::models

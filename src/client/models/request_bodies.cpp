/*
 * Defines the codecs for the create and update bodies, matching the extern declarations in the
 * header.
 */
#include "client/models/request_bodies.h"

namespace qn::client::models {

QN_MODEL_CODEC(, PostGatewaysParamsBodyResourceGroup);
QN_MODEL_CODEC(, PostGatewaysBody);
QN_MODEL_CODEC(, PatchGatewaysIDBody);
QN_MODEL_CODEC(, PostGatewaysGatewayIDVirtualConnectionsBody);
QN_MODEL_CODEC(, PatchGatewaysGatewayIDVirtualConnectionsIDBody);

}  // namespace qn::client::models

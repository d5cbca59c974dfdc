/*
 * Defines the codecs that the header declares extern for the gateway records.
 */
#include "client/models/gateway.h"

namespace qn::client::models {

QN_MODEL_CODEC(, GatewayResourceGroup);
QN_MODEL_CODEC(, Gateway);

}  // namespace qn::client::models

/*
 * Holds the codec definitions that gateway.h declares with extern.
 */
#include "client/models/gateway.h"

namespace qn::client::models {

QN_MODEL_CODEC(, GatewayResourceGroup);
QN_MODEL_CODEC(, Gateway);
QN_MODEL_CODEC(, GatewayPage);

}  // namespace qn::client::models

/*
 * Instantiates, once for the program, the codec templates that catalogue.h declares extern.
 */
#include "client/models/catalogue.h"

namespace qn::client::models {

QN_MODEL_CODEC(, Locations);
QN_MODEL_CODEC(, CrossConnectRouter);
QN_MODEL_CODEC(, OfferingSpeed);
QN_MODEL_CODEC(, LocationPage);
QN_MODEL_CODEC(, CrossConnectRouterPage);
QN_MODEL_CODEC(, OfferingSpeedPage);

}  // namespace qn::client::models

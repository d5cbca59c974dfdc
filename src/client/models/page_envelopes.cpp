/*
 * Defines the codecs for the page link and the five list envelopes that the header declares
 * extern.
 */
#include "client/models/page_envelopes.h"

namespace qn::client::models {

QN_MODEL_CODEC(, PageLink);
QN_MODEL_CODEC(, GatewayPage);
QN_MODEL_CODEC(, VirtualConnectionPage);
QN_MODEL_CODEC(, LocationPage);
QN_MODEL_CODEC(, CrossConnectRouterPage);
QN_MODEL_CODEC(, OfferingSpeedPage);

}  // namespace qn::client::models

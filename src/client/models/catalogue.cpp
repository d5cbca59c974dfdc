/*
 * Holds the compiled codecs for the catalogue records, which catalogue.h declares extern.
 */
#include "client/models/catalogue.h"

namespace qn::client::models {

QN_MODEL_CODEC(, Locations);
QN_MODEL_CODEC(, CrossConnectRouter);
QN_MODEL_CODEC(, OfferingSpeed);

}  // namespace qn::client::models

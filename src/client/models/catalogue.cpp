#include "client/models/catalogue.h"

namespace qn::client::models {

QN_MODEL_CODEC(, Locations);
QN_MODEL_CODEC(, Crossconnectrouters);
QN_MODEL_CODEC(, Offeringspeed);

}  // namespace qn::client::models

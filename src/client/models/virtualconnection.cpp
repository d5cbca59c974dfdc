/*
 * Expands the codec macro, with no extern, for the small-c Virtualconnection.
 */
#include "client/models/virtualconnection.h"

namespace qn::client::models {

QN_MODEL_CODEC(, Virtualconnection);

}  // namespace qn::client::models

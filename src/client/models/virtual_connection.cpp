/*
 * Expands the codec macro for VirtualConnection without the header's extern.
 */
#include "client/models/virtual_connection.h"

namespace qn::client::models {

QN_MODEL_CODEC(, VirtualConnection);

}  // namespace qn::client::models

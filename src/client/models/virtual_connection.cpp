/*
 * Supplies the codec code that the header only declares extern.
 */
#include "client/models/virtual_connection.h"

namespace qn::client::models {

QN_MODEL_CODEC(, VirtualConnection);
QN_MODEL_CODEC(, VirtualConnectionPage);

}  // namespace qn::client::models

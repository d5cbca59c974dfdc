/*
 * Holds the codec definition for PageLink, declared extern in the header.
 */
#include "client/models/page_envelopes.h"

namespace qn::client::models {

QN_MODEL_CODEC(, PageLink);

}  // namespace qn::client::models

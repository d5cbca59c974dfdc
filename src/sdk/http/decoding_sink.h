// A reply sink that undoes the reply's content coding before the bytes go
// on, so that a document saved from a reply holds the document's own bytes
// even when a proxy compressed it unasked.
#pragma once

#include <cstddef>

#include "sdk/http/transport.h"

namespace qn::sdk::http {

// Passes the body to `inner` decoded by its Content-Encoding: none or
// "identity" as it is; "gzip" (or "x-gzip") and "deflate" (zlib-wrapped, or
// the bare stream some servers send) inflated. Any other coding, or more
// than one, is refused before any byte reaches `inner`. A compressed body
// that is damaged or ends early fails, and so does one that decodes to more
// than `max_decoded` bytes.
BodySink DecodingSink(BodySink inner, std::size_t max_decoded);

}  // namespace qn::sdk::http

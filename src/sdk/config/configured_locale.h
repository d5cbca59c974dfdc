// The locale the host is configured with, read from its configuration file
// without decoding the rest of it: metadata mode needs nothing else, and
// decoding the whole file (sessions hold long tokens) would cost more than
// the metadata document itself.
#pragma once

#include <string>
#include <string_view>

namespace qn::sdk::config {

// The top-level "Locale" member of `content` when it is a string (the last
// one when it is repeated); empty when there is none, when it is of another
// kind, or when `content` is no JSON object.
std::string LocaleMember(std::string_view content);

// LocaleMember of the host's configuration file; empty when the file is
// absent or cannot be read. Creates nothing.
std::string ConfiguredLocale();

}  // namespace qn::sdk::config

// Random identifiers the stand-ins share.
#pragma once

#include <string>

namespace qn::tools {

// `bytes` random bytes from the system's generator, as lower-case hex.
std::string RandomHex(size_t bytes);
// A random RFC 4122 version-4 UUID in lower case.
std::string RandomUuid();

}  // namespace qn::tools

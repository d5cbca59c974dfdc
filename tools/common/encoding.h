// Small encodings the stand-ins share: base64 (standard and URL-safe) and
// random identifiers.
#pragma once

#include <string>
#include <string_view>

namespace qn::tools {

std::string Base64Encode(std::string_view bytes, bool url_safe = false, bool pad = true);
// Accepts either alphabet, with or without padding; fails (returns false) on
// any other character.
bool Base64Decode(std::string_view text, std::string& out);

// `bytes` random bytes from the system's generator, as lower-case hex.
std::string RandomHex(size_t bytes);
// A random RFC 4122 version-4 UUID in lower case.
std::string RandomUuid();

}  // namespace qn::tools

// Small helpers the configuration tests share: access-token building and
// file modes (and, for their convenience, the scoped environment changes).
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "support/scoped_env.h"

namespace qn::sdk::config::testing {

using qn::testing::ScopedEnv;

// Packs three bytes into 24 bits and emits them as four groups of six. One byte left over gives
// two characters and two give three, so "M" (77) becomes "TQ", or "TQ==" with padding.
inline std::string Base64URL(const std::string& bytes, bool pad = false) {
  static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string out;
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    // The casts keep a byte of 0x80 or more from being sign-extended and flooding the higher bits.
    unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 | (unsigned char)bytes[i + 2];
    for (int s = 18; s >= 0; s -= 6) out += alphabet[(v >> s) & 63];
  }
  if (bytes.size() - i == 1) {
    unsigned v = (unsigned char)bytes[i] << 16;
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
    if (pad) out += "==";
  } else if (bytes.size() - i == 2) {
    unsigned v = (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8;
    out += alphabet[(v >> 18) & 63];
    out += alphabet[(v >> 12) & 63];
    out += alphabet[(v >> 6) & 63];
    if (pad) out += "=";
  }
  return out;
}

// An unsigned token "header.payload.signature" whose payload is `claims`.
inline std::string MakeToken(const std::string& claims) {
  // The last part is a fixed text, not computed from the other two, so these tokens can be read
  // but not verified.
  return Base64URL(R"({"alg":"RS256"})") + "." + Base64URL(claims) + ".c2lnbmF0dXJl";
}

// Returns the permission bits with setuid, setgid and sticky, without the file type. A file that
// cannot be examined gives 0, the same as mode 0.
inline unsigned FileMode(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return 0;
  return status.st_mode & 07777;
}

// Root passes most file permission checks, so a refusal by file mode cannot be expected then.
inline bool RunningAsRoot() { return ::geteuid() == 0; }

}  // namespace qn::sdk::config::testing

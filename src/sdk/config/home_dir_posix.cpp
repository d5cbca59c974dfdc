// POSIX systems: $HOME, else the password database's entry of the user.
#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "sdk/config/home_dir.h"

namespace qn::sdk::config {

std::string UserHomeDir() {
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0') return home;

  // sysconf returns -1 when the system sets no fixed limit, hence the 16384-byte fallback.
  long hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(hint > 0 ? static_cast<size_t>(hint) : 16384);
  struct passwd entry {};
  struct passwd* found = nullptr;
  // A missing entry also returns 0, so `found` must be checked. Its strings lie in `buffer`, and
  // the return copies them out.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr) {
    return found->pw_dir;
  }
  return "";
}

}  // namespace qn::sdk::config
#endif

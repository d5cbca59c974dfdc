// Windows: %HOMEDRIVE% followed by %HOMEPATH%; when that is empty,
// %USERPROFILE% (which may itself be empty).
#ifdef _WIN32
#include <cstdlib>

#include "sdk/config/home_dir.h"

namespace qn::sdk::config {
namespace {
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}
}  // namespace

std::string UserHomeDir() {
  std::string home = Variable("HOMEDRIVE") + Variable("HOMEPATH");
  if (home.empty()) home = Variable("USERPROFILE");
  return home;
}

}  // namespace qn::sdk::config
#endif

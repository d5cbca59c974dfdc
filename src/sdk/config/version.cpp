#include "sdk/config/version.h"

#include <fmt/format.h>

namespace qn::sdk::config {

std::string VersionType::String() const {
  if (Major == 0 && Minor == 0 && Build == 0) return "";
  return fmt::format("{}.{}.{}", Major, Minor, Build);
}

}  // namespace qn::sdk::config

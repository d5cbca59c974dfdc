/*
 * Joins the three numbers with dots: {0, 3, 0} gives "0.3.0".
 */
#include "sdk/version.h"

namespace qn::sdk {

std::string VersionType::String() const {
  return std::to_string(Major) + "." + std::to_string(Minor) + "." + std::to_string(Build);
}

}  // namespace qn::sdk

/*
 * Gives the stored text of a version, empty when default.
 */
#include "sdk/config/version.h"

namespace qn::sdk::config {

std::string StoredVersion(const VersionType& version) {
  if (version == VersionType{}) return "";
  return version.String();
}

}  // namespace qn::sdk::config

// The SDK version as the host's main file stores it.
#pragma once

#include <string>

#include "sdk/version.h"

namespace qn::sdk::config {

// "Major.Minor.Build"; empty for 0.0.0, which the main file reads as "no
// version".
std::string StoredVersion(const VersionType& version);

}  // namespace qn::sdk::config

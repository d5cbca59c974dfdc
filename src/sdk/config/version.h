// The version of this SDK, written into the host's main file by every
// ordinary save and reported in the plugin metadata.
#pragma once

#include <string>

namespace qn::sdk::config {

struct VersionType {
  int Major = 0;
  int Minor = 0;
  int Build = 0;

  // "Major.Minor.Build"; empty for 0.0.0, which stands for "no version".
  std::string String() const;
  bool operator==(const VersionType&) const = default;
};

inline constexpr VersionType Version{0, 3, 0};

}  // namespace qn::sdk::config

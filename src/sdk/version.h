// A version as the host and its plugins write it (three numbers), and the
// version of this SDK.
#pragma once

#include <string>

namespace qn::sdk {

struct VersionType {
  int Major = 0;
  int Minor = 0;
  int Build = 0;
  // "Major.Minor.Build", also for 0.0.0.
  std::string String() const;
  bool operator==(const VersionType&) const = default;
};

// Stamped into the plugin metadata at start-up and written into the host's
// main file by every ordinary save.
inline constexpr VersionType kSDKVersion{0, 3, 0};

}  // namespace qn::sdk

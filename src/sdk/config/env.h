// Settings that the host passes through environment variables. Each setting
// has an ordered list of names: the current brand's first, the older brand's
// after it.
#pragma once

#include <array>
#include <string>

#include "sdk/error.h"

namespace qn::sdk::config {

struct Env {
  // Constant names, so that the settings below need no initialisation at
  // start-up; a null name stands for none.
  std::array<const char*, 2> names{};

  // The value of the first name whose value is non-empty, or "" when none
  // is; a variable set to the empty string counts as unset.
  std::string Get() const;

  // Sets every name to `value`, in order; stops at the first failure and
  // returns it (the remaining names are left as they were).
  Status Set(const std::string& value) const;
};

inline constexpr Env EnvTrace{{"ZEFRACLOUD_TRACE", "TESMOR_TRACE"}};
inline constexpr Env EnvColor{{"ZEFRACLOUD_COLOR", "TESMOR_COLOR"}};
inline constexpr Env EnvVersionCheck{{"ZEFRACLOUD_VERSION_CHECK", "TESMOR_VERSION_CHECK"}};
inline constexpr Env EnvAnalytics{{"ZEFRACLOUD_ANALYTICS", "TESMOR_ANALYTICS"}};
inline constexpr Env EnvHTTPTimeout{{"ZEFRACLOUD_HTTP_TIMEOUT", "TESMOR_HTTP_TIMEOUT"}};
inline constexpr Env EnvAPIKey{{"ZEFRACLOUD_API_KEY", "TESMOR_API_KEY"}};
inline constexpr Env EnvConfigHome{{"ZEFRACLOUD_HOME", "TESMOR_HOME"}};
inline constexpr Env EnvConfigDir{{"ZEFRACLOUD_CONFIG_HOME"}};  // no older-brand form
inline constexpr Env EnvCLIName{{"ZEFRACLOUD_CLI", "TESMOR_CLI"}};
inline constexpr Env EnvPluginNamespace{{"ZEFRACLOUD_PLUGIN_NAMESPACE", "TESMOR_PLUGIN_NAMESPACE"}};
// Seconds without a byte received after which an exchange fails even when
// no overall time limit is set; 60 when unset or not a positive integer.
inline constexpr Env EnvHTTPStallTimeout{{"ZEFRACLOUD_HTTP_STALL_TIMEOUT"}};

// The HTTP time limit in seconds: EnvHTTPTimeout when it holds a decimal
// integer, otherwise `stored` (the host's setting). Zero or less: no limit.
int HTTPTimeoutSeconds(int stored);

}  // namespace qn::sdk::config

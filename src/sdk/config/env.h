// Settings that the host passes through environment variables. Each setting
// has an ordered list of names: the current brand's first, the older brand's
// after it.
#pragma once

#include <string>
#include <vector>

#include "sdk/error.h"

namespace qn::sdk::config {

struct Env {
  std::vector<std::string> names;

  // The value of the first name whose value is non-empty, or "" when none
  // is; a variable set to the empty string counts as unset.
  std::string Get() const;

  // Sets every name to `value`, in order; stops at the first failure and
  // returns it (the remaining names are left as they were).
  Status Set(const std::string& value) const;
};

inline const Env EnvTrace{{"ZEFRACLOUD_TRACE", "TESMOR_TRACE"}};
inline const Env EnvColor{{"ZEFRACLOUD_COLOR", "TESMOR_COLOR"}};
inline const Env EnvVersionCheck{{"ZEFRACLOUD_VERSION_CHECK", "TESMOR_VERSION_CHECK"}};
inline const Env EnvAnalytics{{"ZEFRACLOUD_ANALYTICS", "TESMOR_ANALYTICS"}};
inline const Env EnvHTTPTimeout{{"ZEFRACLOUD_HTTP_TIMEOUT", "TESMOR_HTTP_TIMEOUT"}};
inline const Env EnvAPIKey{{"ZEFRACLOUD_API_KEY", "TESMOR_API_KEY"}};
inline const Env EnvConfigHome{{"ZEFRACLOUD_HOME", "TESMOR_HOME"}};
inline const Env EnvConfigDir{{"ZEFRACLOUD_CONFIG_HOME"}};  // no older-brand form
inline const Env EnvCLIName{{"ZEFRACLOUD_CLI", "TESMOR_CLI"}};
inline const Env EnvPluginNamespace{{"ZEFRACLOUD_PLUGIN_NAMESPACE", "TESMOR_PLUGIN_NAMESPACE"}};
// Seconds without a byte received after which an exchange fails even when
// no overall time limit is set; 60 when unset or not a positive integer.
inline const Env EnvHTTPStallTimeout{{"ZEFRACLOUD_HTTP_STALL_TIMEOUT"}};

// The HTTP time limit in seconds: EnvHTTPTimeout when it holds a decimal
// integer, otherwise `stored` (the host's setting). Zero or less: no limit.
int HTTPTimeoutSeconds(int stored);

}  // namespace qn::sdk::config

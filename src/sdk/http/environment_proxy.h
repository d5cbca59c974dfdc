// The proxy the standard environment variables name for a URL, as the HTTP
// library picks it (https_proxy or HTTPS_PROXY for https URLs, http_proxy for
// http ones, then all_proxy or ALL_PROXY). Only read to explain a failure:
// the library itself chooses the proxy, NO_PROXY included.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qn::sdk::http {

// The variables that may name a proxy, with a password in them.
inline constexpr const char* kProxyVariables[] = {"https_proxy", "HTTPS_PROXY", "http_proxy",
                                                  "HTTP_PROXY",  "all_proxy",   "ALL_PROXY"};

struct EnvironmentProxy {
  std::string scheme;  // lower case; "http" when the variable names none
  std::string host;    // as written, without user information
  long port = 0;       // the given port, else the scheme's default for a proxy
  // "host:port", for messages: never the user information.
  std::string Name() const;
};

// The proxy named by `value` ("[scheme://][user:password@]host[:port][/]").
std::optional<EnvironmentProxy> ParseProxy(std::string_view value);

// The proxy the environment names for `url`, if any.
std::optional<EnvironmentProxy> EnvironmentProxyFor(std::string_view url);

}  // namespace qn::sdk::http

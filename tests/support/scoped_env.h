// Environment variables changed for a scope (a test, a fixture) and put back
// as they were when it ends.
#pragma once

#include <stdlib.h>

#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace qn::testing {

class ScopedEnv {
 public:
  ScopedEnv() = default;
  // Sets each variable, or unsets it for nullopt.
  ScopedEnv(std::initializer_list<std::pair<const char*, std::optional<std::string>>> values) {
    for (const auto& [name, value] : values) Set(name, value);
  }
  ScopedEnv(ScopedEnv&& other) noexcept : saved_(std::exchange(other.saved_, {})) {}
  ScopedEnv& operator=(ScopedEnv&&) = delete;
  ~ScopedEnv() {
    for (const auto& [name, value] : saved_) value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
  }

  ScopedEnv& Set(const char* name, std::optional<std::string> value) {
    if (!saved_.contains(name)) {
      const char* old = ::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    return *this;
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

// No proxy and no extra trusted authorities: requests go straight to the
// servers on 127.0.0.1, trusting only what the test sets.
inline ScopedEnv NoProxyEnvironment() {
  ScopedEnv env;
  for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY",
                           "no_proxy", "NO_PROXY", "SSL_CERT_FILE", "SSL_CERT_DIR"}) {
    env.Set(name, std::nullopt);
  }
  return env;
}

}  // namespace qn::testing

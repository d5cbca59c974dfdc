#include "sdk/config/env.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace qn::sdk::config {

std::string Env::Get() const {
  for (const auto& name : names) {
    const char* value = std::getenv(name.c_str());
    if (value != nullptr && *value != '\0') return value;
  }
  return "";
}

Status Env::Set(const std::string& value) const {
  for (const auto& name : names) {
    if (::setenv(name.c_str(), value.c_str(), 1) != 0) {
      return Fail("setenv " + name + ": " + std::strerror(errno));
    }
  }
  return {};
}

int HTTPTimeoutSeconds(int stored) {
  std::string value = EnvHTTPTimeout.Get();
  int parsed = 0;
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
  if (!value.empty() && error == std::errc() && end == value.data() + value.size()) return parsed;
  return stored;
}

}  // namespace qn::sdk::config

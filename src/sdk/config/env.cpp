/*
 * Reads the process environment afresh on each call, so a value stored by Set shows in the next
 * Get.
 */
#include "sdk/config/env.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace qn::sdk::config {

std::string Env::Get() const {
  for (const char* name : names) {
    if (name == nullptr) continue;
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return value;
  }
  return "";
}

Status Env::Set(const std::string& value) const {
  for (const char* name : names) {
    if (name == nullptr) continue;
    if (::setenv(name, value.c_str(), 1) != 0) {
      return Fail(std::string("setenv ") + name + ": " + std::strerror(errno));
    }
  }
  return {};
}

int HTTPTimeoutSeconds(int stored) {
  std::string value = EnvHTTPTimeout.Get();
  int parsed = 0;
  // Parsing must consume the whole text: "30" gives 30 and "-1" gives -1, while "30s" stops early
  // and "99999999999" overflows int, so both yield the stored value.
  auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), parsed);
  if (!value.empty() && error == std::errc() && end == value.data() + value.size()) return parsed;
  return stored;
}

}  // namespace qn::sdk::config

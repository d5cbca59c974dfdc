#include "sdk/config/env.h"

#include <cerrno>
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

}  // namespace qn::sdk::config

#include "sdk/http/proxy_passwords.h"

#include <cstdlib>
#include <string>

#include "sdk/http/environment_proxy.h"
#include "sdk/trace/sanitize.h"

namespace qn::sdk::http {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecoded(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    int high = i + 2 < text.size() && text[i] == '%' ? HexDigit(text[i + 1]) : -1;
    int low = high >= 0 ? HexDigit(text[i + 2]) : -1;
    if (low >= 0) {
      out += static_cast<char>(high * 16 + low);
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

void MaskProxyPassword(std::string_view url) {
  if (size_t scheme = url.find("://"); scheme != std::string_view::npos) url.remove_prefix(scheme + 3);
  size_t at = url.rfind('@');
  if (at == std::string_view::npos) return;
  std::string_view user_info = url.substr(0, at);
  size_t colon = user_info.find(':');
  if (colon == std::string_view::npos) return;
  std::string_view user = user_info.substr(0, colon + 1), password = user_info.substr(colon + 1);
  if (password.empty()) return;
  // As written, and as the library reads it; a short one only in its URL.
  trace::MaskSecretBetween(user, password, "@");
  trace::MaskSecret(password);
  std::string decoded = PercentDecoded(password);
  if (decoded != password) trace::MaskSecret(decoded);
}

void MaskProxyPasswords() {
  for (const char* name : kProxyVariables) {
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') MaskProxyPassword(value);
  }
}

}  // namespace qn::sdk::http

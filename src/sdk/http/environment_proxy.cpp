#include "sdk/http/environment_proxy.h"

#include <charconv>
#include <cstdlib>

namespace qn::sdk::http {
namespace {

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

const char* Variable(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? value : nullptr;
}

}  // namespace

std::string EnvironmentProxy::Name() const { return host + ":" + std::to_string(port); }

std::optional<EnvironmentProxy> ParseProxy(std::string_view value) {
  EnvironmentProxy proxy{.scheme = "http"};
  if (size_t mark = value.find("://"); mark != std::string_view::npos) {
    proxy.scheme = Lower(value.substr(0, mark));
    value.remove_prefix(mark + 3);
  }
  // A password may hold "/" or "@": the user information runs to the last "@".
  if (size_t at = value.rfind('@'); at != std::string_view::npos) value.remove_prefix(at + 1);
  value = value.substr(0, value.find('/'));
  size_t port_mark = value.rfind(':');
  if (port_mark != std::string_view::npos && value.find(']', port_mark) == std::string_view::npos) {
    std::string_view digits = value.substr(port_mark + 1);
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), proxy.port);
    if (error != std::errc() || end != digits.data() + digits.size()) proxy.port = 0;
    value = value.substr(0, port_mark);
  }
  if (value.empty()) return std::nullopt;
  proxy.host = std::string(value);
  if (proxy.port == 0) proxy.port = proxy.scheme == "https" ? 443 : 1080;
  return proxy;
}

std::optional<EnvironmentProxy> EnvironmentProxyFor(std::string_view url) {
  const bool https = Lower(url.substr(0, 8)) == "https://";
  const char* value = https ? Variable("https_proxy") : Variable("http_proxy");
  if (value == nullptr && https) value = Variable("HTTPS_PROXY");
  if (value == nullptr) value = Variable("all_proxy");
  if (value == nullptr) value = Variable("ALL_PROXY");
  if (value == nullptr) return std::nullopt;
  return ParseProxy(value);
}

}  // namespace qn::sdk::http

/*
 * Answers the calls of the session-less context that need more than an empty value: two names
 * looked up in the environment, two token renewals that fail, and a settings store request that
 * throws.
 */
#include "sdk/plugin/empty_plugin_context.h"

#include <cstdlib>
#include <stdexcept>

namespace qn::sdk::plugin {
namespace {

// A variable set to an empty text counts as unset, so the alias is still tried.
std::string FirstSet(const char* name, const char* alias) {
  for (const char* variable : {name, alias}) {
    const char* value = std::getenv(variable);
    if (value && *value) return value;
  }
  return {};
}

}  // namespace

std::string EmptyPluginContext::CLIName() const { return FirstSet("ZEFRACLOUD_CLI", "TESMOR_CLI"); }

std::string EmptyPluginContext::CommandNamespace() const {
  return FirstSet("ZEFRACLOUD_PLUGIN_NAMESPACE", "TESMOR_PLUGIN_NAMESPACE");
}

Result<std::string> EmptyCFContext::RefreshUAAToken() { return Fail("not logged in"); }

Result<std::string> EmptyPluginContext::RefreshIAMToken() { return Fail("not logged in"); }

PluginConfig& EmptyPluginContext::GetPluginConfig() {
  throw std::logic_error("the plugin settings store is not available in this build");
}

}  // namespace qn::sdk::plugin

// A stand-in plugin context for a host that has no session: not logged in,
// every text empty, every switch off, apart from the two names the host
// passes at launch (ZEFRACLOUD_CLI and ZEFRACLOUD_PLUGIN_NAMESPACE, or their
// TESMOR_ forms). Runs use it until the context over the host's
// configuration exists.
#pragma once

#include "sdk/plugin/plugin_context.h"

namespace qn::sdk::plugin {

class EmptyCFContext final : public CFContext {
 public:
  std::string APIEndpoint() const override { return {}; }
  std::string APIVersion() const override { return {}; }
  config::OrganizationFields CurrentOrganization() const override { return {}; }
  config::SpaceFields CurrentSpace() const override { return {}; }
  std::string DopplerEndpoint() const override { return {}; }
  bool HasAPIEndpoint() const override { return false; }
  bool HasTargetedOrganization() const override { return false; }
  bool HasTargetedSpace() const override { return false; }
  bool IsLoggedIn() const override { return false; }
  Result<std::string> RefreshUAAToken() override;
  std::string UAAEndpoint() const override { return {}; }
  std::string UAARefreshToken() const override { return {}; }
  std::string UAAToken() const override { return {}; }
  std::string UserEmail() const override { return {}; }
  std::string UserGUID() const override { return {}; }
  std::string Username() const override { return {}; }
};

class EmptyPluginContext : public PluginContext {
 public:
  std::string APIEndpoint() const override { return {}; }
  CFContext& CF() override { return cf_; }
  std::string PAXEEnvID() const override { return {}; }
  std::string CLIName() const override;
  std::string CloudName() const override { return {}; }
  std::string CloudType() const override { return {}; }
  std::string ColorEnabled() const override { return {}; }
  std::string CommandNamespace() const override;
  std::string ConsoleEndpoint() const override { return {}; }
  config::Account CurrentAccount() const override { return {}; }
  config::Region CurrentRegion() const override { return {}; }
  config::ResourceGroup CurrentResourceGroup() const override { return {}; }
  int HTTPTimeout() const override { return 0; }
  bool HasAPIEndpoint() const override { return false; }
  bool HasTargetedAccount() const override { return false; }
  bool HasTargetedCF() const override { return false; }
  bool HasTargetedPAXE() const override { return false; }
  bool HasTargetedPublicCF() const override { return false; }
  bool HasTargetedRegion() const override { return false; }
  bool HasTargetedResourceGroup() const override { return false; }
  std::string IAMEndpoint() const override { return {}; }
  std::string IAMRefreshToken() const override { return {}; }
  std::string IAMToken() const override { return {}; }
  std::string QORAccountID() const override { return {}; }
  bool IsLoggedIn() const override { return false; }
  bool IsLoggedInWithServiceID() const override { return false; }
  bool IsSSLDisabled() const override { return false; }
  std::string Locale() const override { return {}; }
  // There is no settings store behind this context; asking for it is a
  // programming error and throws std::logic_error.
  PluginConfig& GetPluginConfig() override;
  std::string PluginDirectory() const override { return {}; }
  Result<std::string> RefreshIAMToken() override;
  std::string Trace() const override { return {}; }
  std::string UserEmail() const override { return {}; }
  bool VersionCheckEnabled() const override { return false; }

 private:
  EmptyCFContext cf_;
};

}  // namespace qn::sdk::plugin

// The plugin's one view of the host's state: login, settings, names, its own
// folder and settings store, and token renewal. Every operation answers from
// the host's current state, so a token stored by RefreshIAMToken is what the
// next IAMToken returns.
#pragma once

#include <string>

#include "sdk/config/session_records.h"
#include "sdk/error.h"

namespace qn::sdk::plugin {

class PluginConfig;  // the plugin's own settings store

// The user's session on the older Cloud Foundry platform.
class CFContext {
 public:
  virtual ~CFContext() = default;
  virtual std::string APIEndpoint() const = 0;
  virtual std::string APIVersion() const = 0;
  virtual config::OrganizationFields CurrentOrganization() const = 0;
  virtual config::SpaceFields CurrentSpace() const = 0;
  virtual std::string DopplerEndpoint() const = 0;
  virtual bool HasAPIEndpoint() const = 0;
  virtual bool HasTargetedOrganization() const = 0;
  virtual bool HasTargetedSpace() const = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual Result<std::string> RefreshUAAToken() = 0;
  virtual std::string UAAEndpoint() const = 0;
  virtual std::string UAARefreshToken() const = 0;
  virtual std::string UAAToken() const = 0;
  virtual std::string UserEmail() const = 0;
  virtual std::string UserGUID() const = 0;
  virtual std::string Username() const = 0;
};

class PluginContext {
 public:
  virtual ~PluginContext() = default;
  virtual std::string APIEndpoint() const = 0;
  virtual CFContext& CF() = 0;
  virtual std::string PAXEEnvID() const = 0;
  virtual std::string CLIName() const = 0;
  virtual std::string CloudName() const = 0;
  virtual std::string CloudType() const = 0;
  virtual std::string ColorEnabled() const = 0;
  virtual std::string CommandNamespace() const = 0;
  virtual std::string ConsoleEndpoint() const = 0;
  virtual config::Account CurrentAccount() const = 0;
  virtual config::Region CurrentRegion() const = 0;
  virtual config::ResourceGroup CurrentResourceGroup() const = 0;
  virtual int HTTPTimeout() const = 0;
  virtual bool HasAPIEndpoint() const = 0;
  virtual bool HasTargetedAccount() const = 0;
  virtual bool HasTargetedCF() const = 0;
  virtual bool HasTargetedPAXE() const = 0;
  virtual bool HasTargetedPublicCF() const = 0;
  virtual bool HasTargetedRegion() const = 0;
  virtual bool HasTargetedResourceGroup() const = 0;
  virtual std::string IAMEndpoint() const = 0;
  virtual std::string IAMRefreshToken() const = 0;
  virtual std::string IAMToken() const = 0;
  virtual std::string QORAccountID() const = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual bool IsLoggedInWithServiceID() const = 0;
  virtual bool IsSSLDisabled() const = 0;
  virtual std::string Locale() const = 0;
  virtual PluginConfig& GetPluginConfig() = 0;  // `PluginConfig` of the interface
  virtual std::string PluginDirectory() const = 0;
  virtual Result<std::string> RefreshIAMToken() = 0;
  virtual std::string Trace() const = 0;
  virtual std::string UserEmail() const = 0;
  virtual bool VersionCheckEnabled() const = 0;
};

}  // namespace qn::sdk::plugin

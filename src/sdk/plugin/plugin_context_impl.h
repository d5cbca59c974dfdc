// The plugin context over the host's configuration: every answer is read
// from the repository (or the environment the host set) at the moment of the
// call, and the two token renewals talk to the identity services and store
// the new tokens back into the host's files.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "sdk/config/core_config.h"
#include "sdk/http/transport.h"
#include "sdk/plugin/plugin_config.h"
#include "sdk/plugin/plugin_context.h"

namespace qn::sdk::plugin {

// Compares dotted versions part by part as decimal integers; a missing or
// non-numeric part counts as 0. Returns 1, 0 or -1.
int compareVersion(std::string_view first, std::string_view second);

// The IAM client's secret: ZEFRACLOUD_IAM_CLIENT_SECRET when set and not
// empty, otherwise the value supplied with the build.
std::string IAMClientSecret();

class CoreCFContext final : public CFContext {
 public:
  CoreCFContext(config::CFConfig& cf, std::shared_ptr<http::Transport> identity_transport)
      : cf_(cf), identity_transport_(std::move(identity_transport)) {}

  std::string APIEndpoint() const override { return cf_.APIEndpoint(); }
  std::string APIVersion() const override { return cf_.APIVersion(); }
  config::OrganizationFields CurrentOrganization() const override { return cf_.CurrentOrganization(); }
  config::SpaceFields CurrentSpace() const override { return cf_.CurrentSpace(); }
  std::string DopplerEndpoint() const override { return cf_.DopplerEndpoint(); }
  bool HasAPIEndpoint() const override { return cf_.HasAPIEndpoint(); }
  bool HasTargetedOrganization() const override { return cf_.HasTargetedOrganization(); }
  bool HasTargetedSpace() const override { return cf_.HasTargetedSpace(); }
  bool IsLoggedIn() const override { return cf_.IsLoggedIn(); }
  Result<std::string> RefreshUAAToken() override;
  std::string UAAEndpoint() const override { return cf_.UAAEndpoint(); }
  std::string UAARefreshToken() const override { return cf_.UAARefreshToken(); }
  std::string UAAToken() const override { return cf_.UAAToken(); }
  std::string UserEmail() const override { return cf_.UserEmail(); }
  std::string UserGUID() const override { return cf_.UserGUID(); }
  std::string Username() const override { return cf_.Username(); }

 private:
  config::CFConfig& cf_;
  std::shared_ptr<http::Transport> identity_transport_;
};

class CorePluginContext final : public PluginContext {
 public:
  // `identity_transport` carries the token renewals; none means a transport
  // of its own (untraced, the host's SSL switch does not apply to it) with
  // the same time limit as the service's requests.
  CorePluginContext(std::unique_ptr<config::ReadWriter> repository, std::string plugin_directory,
                    std::shared_ptr<http::Transport> identity_transport = nullptr);

  std::string APIEndpoint() const override;
  CFContext& CF() override { return cf_; }
  std::string PAXEEnvID() const override { return repo_->PAXEEnvID(); }
  std::string CLIName() const override;
  std::string CloudName() const override { return repo_->CloudName(); }
  std::string CloudType() const override { return repo_->CloudType(); }
  std::string ColorEnabled() const override;
  std::string CommandNamespace() const override;
  std::string ConsoleEndpoint() const override { return repo_->ConsoleEndpoint(); }
  config::Account CurrentAccount() const override { return repo_->CurrentAccount(); }
  config::Region CurrentRegion() const override { return repo_->CurrentRegion(); }
  config::ResourceGroup CurrentResourceGroup() const override { return repo_->CurrentResourceGroup(); }
  int HTTPTimeout() const override { return repo_->HTTPTimeout(); }
  bool HasAPIEndpoint() const override { return !APIEndpoint().empty(); }
  bool HasTargetedAccount() const override { return repo_->HasTargetedAccount(); }
  bool HasTargetedCF() const override { return repo_->HasTargetedCF(); }
  bool HasTargetedPAXE() const override { return repo_->HasTargetedPAXE(); }
  bool HasTargetedPublicCF() const override { return repo_->HasTargetedPublicCF(); }
  bool HasTargetedRegion() const override { return repo_->HasTargetedRegion(); }
  bool HasTargetedResourceGroup() const override { return repo_->HasTargetedResourceGroup(); }
  std::string IAMEndpoint() const override { return repo_->IAMEndpoint(); }
  std::string IAMRefreshToken() const override { return repo_->IAMRefreshToken(); }
  std::string IAMToken() const override { return repo_->IAMToken(); }
  std::string QORAccountID() const override { return repo_->QORAccountID(); }
  bool IsLoggedIn() const override { return repo_->IsLoggedIn(); }
  bool IsLoggedInWithServiceID() const override { return repo_->IsLoggedInWithServiceID(); }
  bool IsSSLDisabled() const override { return repo_->IsSSLDisabled(); }
  std::string Locale() const override { return repo_->Locale(); }
  PluginConfig& GetPluginConfig() override { return plugin_config_; }
  std::string PluginDirectory() const override { return plugin_directory_; }
  Result<std::string> RefreshIAMToken() override;
  std::string Trace() const override;
  std::string UserEmail() const override { return repo_->UserEmail(); }
  bool VersionCheckEnabled() const override { return !repo_->CheckCLIVersionDisabled(); }

 private:
  std::unique_ptr<config::ReadWriter> repo_;
  std::shared_ptr<http::Transport> identity_transport_;
  CoreCFContext cf_;
  std::string plugin_directory_;
  PluginConfig plugin_config_;
};

// The handler the context's repository reports unreadable or unwritable
// host files to: "configuration error: " and the reason on the error
// stream, then the process ends with status 1.
void StopOnConfigurationError(const Error& error);

}  // namespace qn::sdk::plugin

// The typed, lock-guarded view of the host's two configuration files: the
// main file and the Cloud Foundry side file. Each file is loaded lazily on
// first use and never reloaded; every setter saves its file at once. No
// operation returns an error: failures go to the error handler given at
// construction.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/config/locked_record.h"
#include "sdk/config/persistor.h"
#include "sdk/config/qr_config_data.h"
#include "sdk/config/session_records.h"

namespace qn::sdk::config {

// The Cloud Foundry side file.
class CFConfig {
 public:
  virtual ~CFConfig() = default;

  virtual std::string APIEndpoint() const = 0;  // the Target key
  virtual std::string APIVersion() const = 0;
  virtual std::string AuthenticationEndpoint() const = 0;  // the AuthorizationEndpoint key
  virtual std::string LoggregatorEndpoint() const = 0;
  virtual std::string DopplerEndpoint() const = 0;
  virtual std::string UAAEndpoint() const = 0;
  virtual std::string RoutingAPIEndpoint() const = 0;
  virtual std::string SSHOAuthClient() const = 0;
  virtual std::string MinCFCLIVersion() const = 0;
  virtual std::string MinRecommendedCFCLIVersion() const = 0;
  virtual std::string UAAToken() const = 0;
  virtual std::string UAARefreshToken() const = 0;
  virtual OrganizationFields CurrentOrganization() const = 0;
  virtual SpaceFields CurrentSpace() const = 0;
  virtual bool IsSSLDisabled() const = 0;
  virtual std::string Trace() const = 0;
  virtual std::string ColorEnabled() const = 0;
  virtual std::string Locale() const = 0;

  virtual bool HasAPIEndpoint() const = 0;  // APIVersion and Target both set
  virtual bool IsLoggedIn() const = 0;
  virtual std::string UserEmail() const = 0;  // claims of the access token
  virtual std::string UserGUID() const = 0;
  virtual std::string Username() const = 0;
  virtual bool HasTargetedOrganization() const = 0;
  virtual bool HasTargetedSpace() const = 0;

  virtual void SetAPIEndpoint(const std::string& endpoint) = 0;
  virtual void SetAPIVersion(const std::string& version) = 0;
  virtual void SetAuthenticationEndpoint(const std::string& endpoint) = 0;
  virtual void SetLoggregatorEndpoint(const std::string& endpoint) = 0;
  virtual void SetDopplerEndpoint(const std::string& endpoint) = 0;
  virtual void SetUAAEndpoint(const std::string& endpoint) = 0;
  virtual void SetRoutingAPIEndpoint(const std::string& endpoint) = 0;
  virtual void SetSSHOAuthClient(const std::string& client) = 0;
  virtual void SetMinCFCLIVersion(const std::string& version) = 0;
  virtual void SetMinRecommendedCFCLIVersion(const std::string& version) = 0;
  virtual void SetUAAToken(const std::string& token) = 0;  // token save
  virtual void SetUAARefreshToken(const std::string& token) = 0;  // token save
  virtual void SetOrganization(const OrganizationFields& org) = 0;
  virtual void SetSpace(const SpaceFields& space) = 0;
  virtual void SetSSLDisabled(bool disabled) = 0;
  virtual void SetTrace(const std::string& trace) = 0;
  virtual void SetColorEnabled(const std::string& enabled) = 0;
  virtual void SetLocale(const std::string& locale) = 0;

  virtual void ClearSession() = 0;
  // Empties the endpoints (one save), then empties PAXEEnvID and clears
  // PAXETargeted in the main file (a save each).
  virtual void UnsetAPI() = 0;
};

// The two tokens an identity service hands out for a session: the access
// token as stored (the type, a blank, the token) and the refresh token.
struct SessionTokens {
  std::string AccessToken;
  std::string RefreshToken;
};

// Renews a session's tokens with the given refresh token.
using TokenRenewal = std::function<Result<SessionTokens>(const std::string& refresh_token)>;

// The stored session holds no refresh token any more (a logout happened):
// there is nothing to renew with.
class SessionClosedError : public ErrorRecord {
 public:
  std::string Text() const override { return "the session was closed: there is no refresh token to renew it with"; }
};

// The main file, with the operations that combine both files.
class ReadWriter {
 public:
  virtual ~ReadWriter() = default;

  virtual std::string APIEndpoint() const = 0;
  virtual bool HasAPIEndpoint() const = 0;
  virtual std::string ConsoleEndpoint() const = 0;
  virtual std::string CloudType() const = 0;
  virtual std::string CloudName() const = 0;
  virtual Region CurrentRegion() const = 0;
  virtual bool HasTargetedRegion() const = 0;
  virtual std::string IAMEndpoint() const = 0;
  virtual std::string IAMToken() const = 0;
  virtual std::string IAMRefreshToken() const = 0;
  virtual bool IsLoggedIn() const = 0;
  virtual bool IsLoggedInWithServiceID() const = 0;
  virtual std::string UserEmail() const = 0;
  virtual std::string UserDisplayText() const = 0;
  virtual std::string IAMID() const = 0;
  virtual Account CurrentAccount() const = 0;
  virtual bool HasTargetedAccount() const = 0;
  virtual std::string QORAccountID() const = 0;
  virtual ResourceGroup CurrentResourceGroup() const = 0;
  virtual bool HasTargetedResourceGroup() const = 0;
  virtual bool HasTargetedCF() const = 0;
  virtual bool HasTargetedPAXE() const = 0;
  virtual bool HasTargetedPublicCF() const = 0;
  virtual bool PAXETargeted() const = 0;
  virtual std::string PAXEEnvID() const = 0;
  virtual PluginRepoList PluginRepos() const = 0;
  // The first repository whose name matches ignoring letter case.
  virtual std::optional<config::PluginRepo> PluginRepo(const std::string& name) const = 0;
  virtual bool IsSSLDisabled() const = 0;
  virtual std::string Locale() const = 0;
  virtual std::string Trace() const = 0;
  virtual std::string ColorEnabled() const = 0;
  virtual int HTTPTimeout() const = 0;
  virtual std::string CLIInfoEndpoint() const = 0;
  virtual bool CheckCLIVersionDisabled() const = 0;
  virtual bool UsageStatsDisabled() const = 0;
  virtual std::string SDKVersion() const = 0;
  virtual std::chrono::nanoseconds UpdateCheckInterval() const = 0;
  virtual std::chrono::nanoseconds UpdateRetryCheckInterval() const = 0;
  virtual std::chrono::nanoseconds UpdateNotificationInterval() const = 0;

  virtual void SetAPIEndpoint(const std::string& endpoint) = 0;
  virtual void SetConsoleEndpoint(const std::string& endpoint) = 0;
  virtual void SetCloudType(const std::string& type) = 0;
  virtual void SetCloudName(const std::string& name) = 0;
  virtual void SetRegion(const Region& region) = 0;
  virtual void SetIAMEndpoint(const std::string& endpoint) = 0;
  virtual void SetIAMToken(const std::string& token) = 0;         // token save
  virtual void SetIAMRefreshToken(const std::string& token) = 0;  // token save
  virtual void SetAccount(const Account& account) = 0;
  virtual void SetResourceGroup(const ResourceGroup& group) = 0;
  virtual void SetPAXETargeted(bool targeted) = 0;
  virtual void SetPAXEEnvID(const std::string& id) = 0;
  virtual void SetPluginRepo(const config::PluginRepo& repo) = 0;  // appended
  virtual void UnsetPluginRepo(const std::string& name) = 0;
  virtual void SetSSLDisabled(bool disabled) = 0;  // main file, then side file
  virtual void SetLocale(const std::string& locale) = 0;  // main file, then side file
  virtual void SetTrace(const std::string& trace) = 0;  // main file, then side file
  virtual void SetColorEnabled(const std::string& enabled) = 0;  // main file, then side file
  virtual void SetHTTPTimeout(int seconds) = 0;
  virtual void SetCLIInfoEndpoint(const std::string& endpoint) = 0;
  virtual void SetCheckCLIVersionDisabled(bool disabled) = 0;
  virtual void SetUsageStatsDisabled(bool disabled) = 0;
  virtual void SetUpdateCheckInterval(std::chrono::nanoseconds interval) = 0;
  virtual void SetUpdateRetryCheckInterval(std::chrono::nanoseconds interval) = 0;
  virtual void SetUpdateNotificationInterval(std::chrono::nanoseconds interval) = 0;

  // Main file: tokens, account and resource group emptied; then the side
  // file's ClearSession.
  virtual void ClearSession() = 0;
  // Main file: endpoints, region and cloud emptied (one save), PAXETargeted
  // cleared and PAXEEnvID emptied (a save each); then the side file's UnsetAPI.
  virtual void UnsetAPI() = 0;

  // Renews the IAM access token `failed`, which the service no longer
  // accepts, safely among several processes that renew the same session at
  // once. Under an exclusive lock shared by every such process (waited for
  // as long as a request may take, 30 seconds when that has no limit; a
  // file system without locks renews without one) it reads the file again;
  // an access token stored meanwhile by another process (other than
  // `failed` and not expired) is the answer, and no refresh token is spent.
  // Otherwise, once the disk space of the save is taken, it calls
  // `renew` with the stored refresh token and, reading the file once more,
  // stores the two new tokens and changes nothing else. When `renew` fails,
  // the file is read again: tokens another process saved meanwhile (a new
  // refresh token, and an access token as above) are the answer; without a
  // lock, that process's save is waited for up to 2 seconds. A session that was
  // closed (no refresh token, before or during the renewal) fails with
  // SessionClosedError and stays closed. An access token that `renew` leaves
  // empty is not stored and answered as the empty text.
  virtual Result<std::string> RenewIAMSession(const std::string& failed, const TokenRenewal& renew) = 0;

  // The side file; it lives as long as this object.
  virtual config::CFConfig& CFConfig() = 0;
};

// Over the host's files at CFConfigFilePath() and ConfigFilePath().
std::unique_ptr<ReadWriter> NewCoreConfig(ErrorHandler errorHandler);

// Nothing is read until the first operation. When the side file does not
// exist yet, its plugin repositories default to the community repository.
std::unique_ptr<ReadWriter> NewCoreConfigFromPersistor(std::shared_ptr<Persistor> cfPersistor,
                                                       std::shared_ptr<Persistor> persistor,
                                                       ErrorHandler errorHandler);

}  // namespace qn::sdk::config

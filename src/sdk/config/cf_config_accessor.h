// The Cloud Foundry side file behind its own lock, bound to the main file,
// whose PAXE keys its UnsetAPI clears.
#pragma once

#include <memory>

#include "sdk/config/cf_config_data.h"
#include "sdk/config/core_config.h"
#include "sdk/config/locked_record.h"

namespace qn::sdk::config {

using MainRecord = LockedRecord<QRConfigData>;
using SideRecord = LockedRecord<CFConfigData>;

// The accessor owns the side record but borrows the main one, so the MainRecord must outlive it.
// Repository ensures this by declaring its main record before its accessor.
class CFConfigAccessor final : public CFConfig {
 public:
  // The persistor belongs to the side file, not the main one. It must not be null, since the
  // constructor asks it whether the file exists.
  CFConfigAccessor(std::shared_ptr<Persistor> persistor, ErrorHandler handler, MainRecord& main);

  std::string APIEndpoint() const override;
  std::string APIVersion() const override;
  std::string AuthenticationEndpoint() const override;
  std::string LoggregatorEndpoint() const override;
  std::string DopplerEndpoint() const override;
  std::string UAAEndpoint() const override;
  std::string RoutingAPIEndpoint() const override;
  std::string SSHOAuthClient() const override;
  std::string MinCFCLIVersion() const override;
  std::string MinRecommendedCFCLIVersion() const override;
  std::string UAAToken() const override;
  std::string UAARefreshToken() const override;
  OrganizationFields CurrentOrganization() const override;
  SpaceFields CurrentSpace() const override;
  bool IsSSLDisabled() const override;
  std::string Trace() const override;
  std::string ColorEnabled() const override;
  std::string Locale() const override;

  // From here to HasTargetedSpace the answers are derived from stored fields or from the claims of
  // the access token, so there are no setters to match them.
  bool HasAPIEndpoint() const override;
  bool IsLoggedIn() const override;
  std::string UserEmail() const override;
  std::string UserGUID() const override;
  std::string Username() const override;
  bool HasTargetedOrganization() const override;
  bool HasTargetedSpace() const override;

  void SetAPIEndpoint(const std::string& endpoint) override;
  void SetAPIVersion(const std::string& version) override;
  void SetAuthenticationEndpoint(const std::string& endpoint) override;
  void SetLoggregatorEndpoint(const std::string& endpoint) override;
  void SetDopplerEndpoint(const std::string& endpoint) override;
  void SetUAAEndpoint(const std::string& endpoint) override;
  void SetRoutingAPIEndpoint(const std::string& endpoint) override;
  void SetSSHOAuthClient(const std::string& client) override;
  void SetMinCFCLIVersion(const std::string& version) override;
  void SetMinRecommendedCFCLIVersion(const std::string& version) override;
  void SetUAAToken(const std::string& token) override;
  void SetUAARefreshToken(const std::string& token) override;
  void SetOrganization(const OrganizationFields& org) override;
  void SetSpace(const SpaceFields& space) override;
  void SetSSLDisabled(bool disabled) override;
  void SetTrace(const std::string& trace) override;
  void SetColorEnabled(const std::string& enabled) override;
  void SetLocale(const std::string& locale) override;

  // The two resets do not overlap: this one ends the login and keeps the endpoints, UnsetAPI does
  // the reverse. A full reset needs both.
  void ClearSession() override;
  void UnsetAPI() override;

 private:
  // These two helpers fit std::string members only; the flag and the organization and space
  // structs are read and written with callbacks on the record itself.
  std::string Get(std::string CFConfigData::*field) const;
  void Set(std::string CFConfigData::*field, const std::string& value);

  SideRecord record_;
  // Used by UnsetAPI alone. Being a reference, it also rules out assigning one accessor to
  // another.
  MainRecord& main_;
};

}  // namespace qn::sdk::config

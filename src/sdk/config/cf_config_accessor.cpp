/*
 * The side file's settings are served from one LockedRecord: Get and Set reach a text field
 * through a member pointer, and the other fields use a callback of their own. Answers such as
 * IsLoggedIn, Username or HasTargetedSpace are worked out from the stored fields at each call.
 * Tokens pass through KnownSecret in both directions. UnsetAPI is the one method that also changes
 * the main record.
 */
#include "sdk/config/cf_config_accessor.h"

#include "sdk/config/token_claims.h"
#include "sdk/trace/sanitize.h"

namespace qn::sdk::config {
namespace {

// The last function stamps the format version on a record. A new CFConfigData starts at version 0,
// which DecodeCFConfig would not accept from a file.
const SideRecord::Codec kSideCodec{
    &EncodeCFConfig,
    &DecodeCFConfig,
    [](CFConfigData& d) { d.ConfigVersion = kCFConfigVersion; },
};

// A token of the session, read or written: from now on it is masked by value
// in everything the program prints or traces.
std::string KnownSecret(std::string token) {
  trace::MaskValue(token);
  return token;
}

// This is the state the record starts from. The community plugin repository is put in only while
// no file exists, so a host whose file lists no repositories does not get it back from here.
CFConfigData FreshRecord(const Persistor& persistor) {
  CFConfigData data;
  data.UAAOAuthClient = "cf";
  data.UAAOAuthClientSecret = "";
  if (!persistor.Exists()) {
    data.PluginRepos = std::vector<PluginRepo>{{kCFCommunityRepoName, kCFCommunityRepoURL}};
  }
  return data;
}

}  // namespace

// The persistor is copied into the record instead of moved, because the same call dereferences it
// for FreshRecord and the order in which arguments are evaluated is not fixed. It must not be
// null.
CFConfigAccessor::CFConfigAccessor(std::shared_ptr<Persistor> persistor, ErrorHandler handler, MainRecord& main)
    : record_(persistor, std::move(handler), FreshRecord(*persistor), kSideCodec), main_(main) {}

// The field is copied inside the Read callback, so the caller gets a string of its own and no
// reference into the shared record.
std::string CFConfigAccessor::Get(std::string CFConfigData::*field) const {
  return record_.Read([field](const CFConfigData& d) { return d.*field; });
}

// Each call is one Write of its own. Fields that must change together need a single callback, as
// in ClearSession, not several calls of Set.
void CFConfigAccessor::Set(std::string CFConfigData::*field, const std::string& value) {
  record_.Write([&](CFConfigData& d) { d.*field = value; });
}

std::string CFConfigAccessor::APIEndpoint() const { return Get(&CFConfigData::Target); }
std::string CFConfigAccessor::APIVersion() const { return Get(&CFConfigData::APIVersion); }
std::string CFConfigAccessor::AuthenticationEndpoint() const { return Get(&CFConfigData::AuthorizationEndpoint); }
std::string CFConfigAccessor::LoggregatorEndpoint() const { return Get(&CFConfigData::LoggregatorEndpoint); }
std::string CFConfigAccessor::DopplerEndpoint() const { return Get(&CFConfigData::DopplerEndpoint); }
std::string CFConfigAccessor::UAAEndpoint() const { return Get(&CFConfigData::UaaEndpoint); }
std::string CFConfigAccessor::RoutingAPIEndpoint() const { return Get(&CFConfigData::RoutingAPIEndpoint); }
std::string CFConfigAccessor::SSHOAuthClient() const { return Get(&CFConfigData::SSHOAuthClient); }
std::string CFConfigAccessor::MinCFCLIVersion() const { return Get(&CFConfigData::MinCLIVersion); }
std::string CFConfigAccessor::MinRecommendedCFCLIVersion() const {
  return Get(&CFConfigData::MinRecommendedCLIVersion);
}
// Reading masks too, since a token may have come from the file and not through a setter of this
// process.
std::string CFConfigAccessor::UAAToken() const { return KnownSecret(Get(&CFConfigData::AccessToken)); }
std::string CFConfigAccessor::UAARefreshToken() const { return KnownSecret(Get(&CFConfigData::RefreshToken)); }
std::string CFConfigAccessor::Trace() const { return Get(&CFConfigData::Trace); }
std::string CFConfigAccessor::ColorEnabled() const { return Get(&CFConfigData::ColorEnabled); }
std::string CFConfigAccessor::Locale() const { return Get(&CFConfigData::Locale); }

// The whole struct is copied in one Read, so the GUID and the name a caller sees belong to the
// same state of the record.
OrganizationFields CFConfigAccessor::CurrentOrganization() const {
  return record_.Read([](const CFConfigData& d) { return d.OrganizationFields; });
}
SpaceFields CFConfigAccessor::CurrentSpace() const {
  return record_.Read([](const CFConfigData& d) { return d.SpaceFields; });
}
bool CFConfigAccessor::IsSSLDisabled() const {
  return record_.Read([](const CFConfigData& d) { return d.SSLDisabled; });
}

// Both the version and the target must be set; a target alone does not count as an endpoint.
bool CFConfigAccessor::HasAPIEndpoint() const {
  return record_.Read([](const CFConfigData& d) { return !d.APIVersion.empty() && !d.Target.empty(); });
}
// This asks only whether a token is stored. Its expiry is not looked at, so an expired session
// still counts as logged in.
bool CFConfigAccessor::IsLoggedIn() const { return !UAAToken().empty(); }
// The user's data is not stored in the record: this method and the next two decode the access
// token anew at each call, so they follow a changed token at once.
std::string CFConfigAccessor::UserEmail() const { return NewUAATokenInfo(UAAToken()).Email; }
std::string CFConfigAccessor::UserGUID() const { return NewUAATokenInfo(UAAToken()).UserGUID; }
std::string CFConfigAccessor::Username() const { return NewUAATokenInfo(UAAToken()).Username; }
// An organization counts as targeted only with both its GUID and its name; the same holds for a
// space.
bool CFConfigAccessor::HasTargetedOrganization() const {
  auto org = CurrentOrganization();
  return !org.GUID.empty() && !org.Name.empty();
}
bool CFConfigAccessor::HasTargetedSpace() const {
  auto space = CurrentSpace();
  return !space.GUID.empty() && !space.Name.empty();
}

void CFConfigAccessor::SetAPIEndpoint(const std::string& v) { Set(&CFConfigData::Target, v); }
void CFConfigAccessor::SetAPIVersion(const std::string& v) { Set(&CFConfigData::APIVersion, v); }
void CFConfigAccessor::SetAuthenticationEndpoint(const std::string& v) { Set(&CFConfigData::AuthorizationEndpoint, v); }
void CFConfigAccessor::SetLoggregatorEndpoint(const std::string& v) { Set(&CFConfigData::LoggregatorEndpoint, v); }
void CFConfigAccessor::SetDopplerEndpoint(const std::string& v) { Set(&CFConfigData::DopplerEndpoint, v); }
void CFConfigAccessor::SetUAAEndpoint(const std::string& v) { Set(&CFConfigData::UaaEndpoint, v); }
void CFConfigAccessor::SetRoutingAPIEndpoint(const std::string& v) { Set(&CFConfigData::RoutingAPIEndpoint, v); }
void CFConfigAccessor::SetSSHOAuthClient(const std::string& v) { Set(&CFConfigData::SSHOAuthClient, v); }
void CFConfigAccessor::SetMinCFCLIVersion(const std::string& v) { Set(&CFConfigData::MinCLIVersion, v); }
void CFConfigAccessor::SetMinRecommendedCFCLIVersion(const std::string& v) {
  Set(&CFConfigData::MinRecommendedCLIVersion, v);
}
void CFConfigAccessor::SetTrace(const std::string& v) { Set(&CFConfigData::Trace, v); }
void CFConfigAccessor::SetColorEnabled(const std::string& v) { Set(&CFConfigData::ColorEnabled, v); }
void CFConfigAccessor::SetLocale(const std::string& v) { Set(&CFConfigData::Locale, v); }

// The text beside the member is the key that CFConfigFields gives this member in the file.
// Renaming the key there means changing it here as well.
void CFConfigAccessor::SetUAAToken(const std::string& token) {
  record_.WriteToken(&CFConfigData::AccessToken, "AccessToken", KnownSecret(token));
}
void CFConfigAccessor::SetUAARefreshToken(const std::string& token) {
  record_.WriteToken(&CFConfigData::RefreshToken, "RefreshToken", KnownSecret(token));
}

void CFConfigAccessor::SetOrganization(const OrganizationFields& org) {
  record_.Write([&](CFConfigData& d) { d.OrganizationFields = org; });
}
void CFConfigAccessor::SetSpace(const SpaceFields& space) {
  record_.Write([&](CFConfigData& d) { d.SpaceFields = space; });
}
void CFConfigAccessor::SetSSLDisabled(bool disabled) {
  record_.Write([&](CFConfigData& d) { d.SSLDisabled = disabled; });
}

// One Write drops the tokens together with the organization and space. The endpoints stay, so the
// same target can be used for the next login.
void CFConfigAccessor::ClearSession() {
  record_.Write([](CFConfigData& d) {
    d.AccessToken.clear();
    d.RefreshToken.clear();
    d.OrganizationFields = {};
    d.SpaceFields = {};
  });
}

// The opposite of ClearSession: the endpoints go, while the tokens, the organization and the space
// stay. With Target and APIVersion empty, HasAPIEndpoint turns false.
void CFConfigAccessor::UnsetAPI() {
  record_.Write([](CFConfigData& d) {
    d.APIVersion.clear();
    d.Target.clear();
    d.AuthorizationEndpoint.clear();
    d.UaaEndpoint.clear();
    d.RoutingAPIEndpoint.clear();
    d.LoggregatorEndpoint.clear();
    d.DopplerEndpoint.clear();
  });
  // The PAXE keys live in the main record. They are cleared once the Write above has returned, so
  // neither record is written from inside the other's callback.
  main_.Write([](QRConfigData& d) { d.PAXEEnvID.clear(); });
  main_.Write([](QRConfigData& d) { d.PAXETargeted = false; });
}

}  // namespace qn::sdk::config

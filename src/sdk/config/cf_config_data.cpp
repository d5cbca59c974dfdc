#include "sdk/config/cf_config_data.h"

#include "sdk/config/json_fields.h"
#include "sdk/config/plugin_repo_fields.h"

namespace qn::sdk::config {
namespace {

nlohmann::ordered_json EncodeQuota(const QuotaFields& q) {
  nlohmann::ordered_json out = nlohmann::ordered_json::object();
  if (!q.GUID.empty()) out["guid"] = q.GUID;
  out["name"] = q.Name;
  out["memory_limit"] = q.MemoryLimitInMB;
  out["instance_memory_limit"] = q.InstanceMemoryLimitInMB;
  out["total_routes"] = q.RoutesLimit;
  out["total_services"] = q.ServicesLimit;
  out["non_basic_services_allowed"] = q.NonBasicServicesAllowed;
  out["app_instance_limit"] = q.AppInstanceLimit;
  return out;
}

Status DecodeQuota(const JsonIn& v, QuotaFields& q) {
  return DecodeFields(v, {
      StringField("guid", q.GUID),
      StringField("name", q.Name),
      Int64Field("memory_limit", q.MemoryLimitInMB),
      Int64Field("instance_memory_limit", q.InstanceMemoryLimitInMB),
      Int32Field("total_routes", q.RoutesLimit),
      Int32Field("total_services", q.ServicesLimit),
      BoolField("non_basic_services_allowed", q.NonBasicServicesAllowed),
      Int32Field("app_instance_limit", q.AppInstanceLimit),
  });
}

}  // namespace

nlohmann::ordered_json EncodeCFConfig(const CFConfigData& d) {
  nlohmann::ordered_json out;
  out["ConfigVersion"] = kCFConfigVersion;
  out["Target"] = d.Target;
  out["APIVersion"] = d.APIVersion;
  out["AuthorizationEndpoint"] = d.AuthorizationEndpoint;
  out["LoggregatorEndpoint"] = d.LoggregatorEndpoint;
  out["DopplerEndpoint"] = d.DopplerEndpoint;
  out["UaaEndpoint"] = d.UaaEndpoint;
  out["RoutingAPIEndpoint"] = d.RoutingAPIEndpoint;
  out["AccessToken"] = d.AccessToken;
  out["RefreshToken"] = d.RefreshToken;
  out["UAAOAuthClient"] = d.UAAOAuthClient;
  out["UAAOAuthClientSecret"] = d.UAAOAuthClientSecret;
  out["SSHOAuthClient"] = d.SSHOAuthClient;
  out["OrganizationFields"] = {{"GUID", d.OrganizationFields.GUID},
                               {"Name", d.OrganizationFields.Name},
                               {"QuotaDefinition", EncodeQuota(d.OrganizationFields.QuotaDefinition)}};
  out["SpaceFields"] = {
      {"GUID", d.SpaceFields.GUID}, {"Name", d.SpaceFields.Name}, {"AllowSSH", d.SpaceFields.AllowSSH}};
  out["SSLDisabled"] = d.SSLDisabled;
  out["AsyncTimeout"] = d.AsyncTimeout;
  out["Trace"] = d.Trace;
  out["ColorEnabled"] = d.ColorEnabled;
  out["Locale"] = d.Locale;
  out["PluginRepos"] = EncodePluginRepos(d.PluginRepos);
  out["MinCLIVersion"] = d.MinCLIVersion;
  out["MinRecommendedCLIVersion"] = d.MinRecommendedCLIVersion;
  return out;
}

Status DecodeCFConfig(std::string_view content, CFConfigData& data) {
  auto object = ParseObject(content);
  if (!object) return std::unexpected(object.error());

  CFConfigData d = data;
  auto decodeOrg = [&d](const JsonIn& v) {
    auto& org = d.OrganizationFields;
    return DecodeFields(v, {StringField("GUID", org.GUID), StringField("Name", org.Name),
                            ObjectField("QuotaDefinition",
                                        [&org](const JsonIn& q) { return DecodeQuota(q, org.QuotaDefinition); })});
  };
  auto decodeSpace = [&d](const JsonIn& v) {
    auto& space = d.SpaceFields;
    return DecodeFields(v, {StringField("GUID", space.GUID), StringField("Name", space.Name),
                            BoolField("AllowSSH", space.AllowSSH)});
  };
  auto decoded = DecodeFields(*object, {
      Int32Field("ConfigVersion", d.ConfigVersion),
      StringField("Target", d.Target),
      StringField("APIVersion", d.APIVersion),
      StringField("AuthorizationEndpoint", d.AuthorizationEndpoint),
      StringField("LoggregatorEndpoint", d.LoggregatorEndpoint),
      StringField("DopplerEndpoint", d.DopplerEndpoint),
      StringField("UaaEndpoint", d.UaaEndpoint),
      StringField("RoutingAPIEndpoint", d.RoutingAPIEndpoint),
      StringField("AccessToken", d.AccessToken),
      StringField("RefreshToken", d.RefreshToken),
      StringField("UAAOAuthClient", d.UAAOAuthClient),
      StringField("UAAOAuthClientSecret", d.UAAOAuthClientSecret),
      StringField("SSHOAuthClient", d.SSHOAuthClient),
      ObjectField("OrganizationFields", decodeOrg),
      ObjectField("SpaceFields", decodeSpace),
      BoolField("SSLDisabled", d.SSLDisabled),
      Uint64Field("AsyncTimeout", d.AsyncTimeout),
      StringField("Trace", d.Trace),
      StringField("ColorEnabled", d.ColorEnabled),
      StringField("Locale", d.Locale),
      PluginReposField("PluginRepos", d.PluginRepos),
      StringField("MinCLIVersion", d.MinCLIVersion),
      StringField("MinRecommendedCLIVersion", d.MinRecommendedCLIVersion),
  });
  if (!decoded) return decoded;
  if (d.ConfigVersion != kCFConfigVersion) {
    data = CFConfigData{};  // an older format: start afresh
    return {};
  }
  d.raw = nlohmann::json(*object);
  data = std::move(d);
  return {};
}

}  // namespace qn::sdk::config

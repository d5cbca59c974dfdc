#include "sdk/config/qr_config_data.h"

#include "sdk/config/json_fields.h"
#include "sdk/config/plugin_repo_fields.h"

namespace qn::sdk::config {

nlohmann::ordered_json EncodePluginRepos(const PluginRepoList& repos) {
  if (!repos) return nullptr;
  auto list = nlohmann::ordered_json::array();
  for (const auto& repo : *repos) list.push_back({{"Name", repo.Name}, {"URL", repo.URL}});
  return list;
}

nlohmann::ordered_json EncodeQRConfig(const QRConfigData& d) {
  nlohmann::ordered_json out;
  out["APIEndpoint"] = d.APIEndpoint;
  out["ConsoleEndpoint"] = d.ConsoleEndpoint;
  out["CloudType"] = d.CloudType;
  out["CloudName"] = d.CloudName;
  out["Region"] = d.Region;
  out["RegionID"] = d.RegionID;
  out["IAMEndpoint"] = d.IAMEndpoint;
  out["IAMToken"] = d.IAMToken;
  out["IAMRefreshToken"] = d.IAMRefreshToken;
  out["Account"] = {{"GUID", d.Account.GUID}, {"Name", d.Account.Name}, {"Owner", d.Account.Owner}};
  out["ResourceGroup"] = {{"GUID", d.ResourceGroup.GUID},
                          {"Name", d.ResourceGroup.Name},
                          {"State", d.ResourceGroup.State},
                          {"Default", d.ResourceGroup.Default},
                          {"QuotaID", d.ResourceGroup.QuotaID}};
  out["PAXETargeted"] = d.PAXETargeted;
  out["PAXEEnvID"] = d.PAXEEnvID;
  out["PluginRepos"] = EncodePluginRepos(d.PluginRepos);
  out["SSLDisabled"] = d.SSLDisabled;
  out["Locale"] = d.Locale;
  out["Trace"] = d.Trace;
  out["ColorEnabled"] = d.ColorEnabled;
  out["HTTPTimeout"] = d.HTTPTimeout;
  out["CLIInfoEndpoint"] = d.CLIInfoEndpoint;
  out["CheckCLIVersionDisabled"] = d.CheckCLIVersionDisabled;
  out["UsageStatsDisabled"] = d.UsageStatsDisabled;
  out["SDKVersion"] = d.SDKVersion;
  out["UpdateCheckInterval"] = d.UpdateCheckInterval;
  out["UpdateRetryCheckInterval"] = d.UpdateRetryCheckInterval;
  out["UpdateNotificationInterval"] = d.UpdateNotificationInterval;
  return out;
}

Status DecodeQRConfig(std::string_view content, QRConfigData& data) {
  auto object = ParseObject(content);
  if (!object) return std::unexpected(object.error());

  QRConfigData d = data;
  auto decodeAccount = [&d](const JsonIn& v) {
    return DecodeFields(v, {StringField("GUID", d.Account.GUID), StringField("Name", d.Account.Name),
                            StringField("Owner", d.Account.Owner)});
  };
  auto decodeGroup = [&d](const JsonIn& v) {
    auto& g = d.ResourceGroup;
    return DecodeFields(v, {StringField("GUID", g.GUID), StringField("Name", g.Name), StringField("State", g.State),
                            BoolField("Default", g.Default), StringField("QuotaID", g.QuotaID)});
  };
  auto decoded = DecodeFields(*object, {
      StringField("APIEndpoint", d.APIEndpoint),
      StringField("ConsoleEndpoint", d.ConsoleEndpoint),
      StringField("CloudType", d.CloudType),
      StringField("CloudName", d.CloudName),
      StringField("Region", d.Region),
      StringField("RegionID", d.RegionID),
      StringField("IAMEndpoint", d.IAMEndpoint),
      StringField("IAMToken", d.IAMToken),
      StringField("IAMRefreshToken", d.IAMRefreshToken),
      ObjectField("Account", decodeAccount),
      ObjectField("ResourceGroup", decodeGroup),
      BoolField("PAXETargeted", d.PAXETargeted),
      StringField("PAXEEnvID", d.PAXEEnvID),
      PluginReposField("PluginRepos", d.PluginRepos),
      BoolField("SSLDisabled", d.SSLDisabled),
      StringField("Locale", d.Locale),
      StringField("Trace", d.Trace),
      StringField("ColorEnabled", d.ColorEnabled),
      Int32Field("HTTPTimeout", d.HTTPTimeout),
      StringField("CLIInfoEndpoint", d.CLIInfoEndpoint),
      BoolField("CheckCLIVersionDisabled", d.CheckCLIVersionDisabled),
      BoolField("UsageStatsDisabled", d.UsageStatsDisabled),
      StringField("SDKVersion", d.SDKVersion),
      Int64Field("UpdateCheckInterval", d.UpdateCheckInterval),
      Int64Field("UpdateRetryCheckInterval", d.UpdateRetryCheckInterval),
      Int64Field("UpdateNotificationInterval", d.UpdateNotificationInterval),
  });
  if (!decoded) return decoded;
  d.raw = nlohmann::json(*object);
  data = std::move(d);
  return {};
}

}  // namespace qn::sdk::config

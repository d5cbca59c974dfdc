#include "sdk/config/qr_config_data.h"

#include "sdk/config/plugin_repo_fields.h"
#include "sdk/json/fields.h"

namespace qn::sdk::config {
namespace {

using json::BoolField;
using json::Int32Field;
using json::Int64Field;
using json::ObjectField;
using json::StringField;

// Every key of the file, in the order it is written.
json::Fields QRConfigFields(QRConfigData& d) {
  auto& g = d.ResourceGroup;
  // The fields refer to members of d rather than copies, so d must outlive the returned table.
  return {
      StringField("APIEndpoint", d.APIEndpoint),
      StringField("ConsoleEndpoint", d.ConsoleEndpoint),
      StringField("CloudType", d.CloudType),
      StringField("CloudName", d.CloudName),
      StringField("Region", d.Region),
      StringField("RegionID", d.RegionID),
      StringField("IAMEndpoint", d.IAMEndpoint),
      StringField("IAMToken", d.IAMToken),
      StringField("IAMRefreshToken", d.IAMRefreshToken),
      ObjectField("Account", {StringField("GUID", d.Account.GUID), StringField("Name", d.Account.Name),
                              StringField("Owner", d.Account.Owner)}),
      ObjectField("ResourceGroup",
                  {StringField("GUID", g.GUID), StringField("Name", g.Name), StringField("State", g.State),
                   BoolField("Default", g.Default), StringField("QuotaID", g.QuotaID)}),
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
  };
}

}  // namespace

nlohmann::ordered_json EncodeQRConfig(const QRConfigData& data) {
  QRConfigData d = data;  // the fields bind to a record they could change
  return json::EncodeFields(QRConfigFields(d));
}

Status DecodeQRConfig(std::string_view content, QRConfigData& data) {
  auto object = json::ParseObject(content);
  if (!object) return std::unexpected(object.error());

  // Decoding into a copy makes the update all or nothing, and starting from the current values
  // lets absent keys keep theirs. With {"Region": "x", "PluginRepos": 5} the second key fails, and
  // the caller's record still has its old Region.
  QRConfigData d = data;
  if (auto decoded = json::DecodeFields(*object, QRConfigFields(d)); !decoded) return decoded;
  // The image is replaced, not merged: a key gone from the new content also goes from raw, while
  // one that no field knows is kept here.
  d.raw = nlohmann::json(*object);
  data = std::move(d);
  return {};
}

std::optional<QRConfigData> DecodeQRConfigQuickly(std::string_view content) {
  std::optional<QRConfigData> data(std::in_place);
  if (!json::DecodeFieldsQuickly(content, QRConfigFields(*data))) return std::nullopt;
  return data;
}

}  // namespace qn::sdk::config

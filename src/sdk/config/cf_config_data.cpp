/*
 * A single table of fields describes the file in both directions: CFConfigFields binds each JSON
 * key to a member of a record, and the encoder and the decoder both run over that table. A key
 * added there is thus both saved and read. The bindings refer to a live record, so each direction
 * works on a local copy that outlives the table.
 */
#include "sdk/config/cf_config_data.h"

#include "sdk/config/plugin_repo_fields.h"
#include "sdk/json/fields.h"

namespace qn::sdk::config {
namespace {

using json::BoolField;
using json::Int32Field;
using json::Int64Field;
using json::ObjectField;
using json::StringField;

// The returned fields refer to q, which must live as long as they do. An empty guid is left out of
// the file instead of being written as an empty text.
json::Fields QuotaDefinitionFields(QuotaFields& q) {
  return {
      json::OmittedWhen(StringField("guid", q.GUID), [&q] { return q.GUID.empty(); }),
      StringField("name", q.Name),
      Int64Field("memory_limit", q.MemoryLimitInMB),
      Int64Field("instance_memory_limit", q.InstanceMemoryLimitInMB),
      Int32Field("total_routes", q.RoutesLimit),
      Int32Field("total_services", q.ServicesLimit),
      BoolField("non_basic_services_allowed", q.NonBasicServicesAllowed),
      Int32Field("app_instance_limit", q.AppInstanceLimit),
  };
}

// Every key of the file, in the order it is written; the format version
// written is always the one this code reads.
json::Fields CFConfigFields(CFConfigData& d) {
  json::Field version = Int32Field("ConfigVersion", d.ConfigVersion);
  // Only the writing side is replaced: a record that still holds version 0 is saved as 3. Reading
  // still fills d.ConfigVersion with the file's own number, which DecodeCFConfig needs for its
  // check.
  version.encode = []() -> std::optional<json::Value> { return json::Value(kCFConfigVersion); };
  auto& org = d.OrganizationFields;
  auto& space = d.SpaceFields;
  return {
      version,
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
      ObjectField("OrganizationFields", {StringField("GUID", org.GUID), StringField("Name", org.Name),
                                         ObjectField("QuotaDefinition", QuotaDefinitionFields(org.QuotaDefinition))}),
      ObjectField("SpaceFields", {StringField("GUID", space.GUID), StringField("Name", space.Name),
                                  BoolField("AllowSSH", space.AllowSSH)}),
      BoolField("SSLDisabled", d.SSLDisabled),
      json::Uint64Field("AsyncTimeout", d.AsyncTimeout),
      StringField("Trace", d.Trace),
      StringField("ColorEnabled", d.ColorEnabled),
      StringField("Locale", d.Locale),
      PluginReposField("PluginRepos", d.PluginRepos),
      StringField("MinCLIVersion", d.MinCLIVersion),
      StringField("MinRecommendedCLIVersion", d.MinRecommendedCLIVersion),
  };
}

}  // namespace

nlohmann::ordered_json EncodeCFConfig(const CFConfigData& data) {
  CFConfigData d = data;  // the fields bind to a record they could change
  // The raw image is not in the table, so keys that exist only in it do not appear in this result.
  return json::EncodeFields(CFConfigFields(d));
}

Status DecodeCFConfig(std::string_view content, CFConfigData& data) {
  auto object = json::ParseObject(content);
  if (!object) return std::unexpected(object.error());

  // Decoding into a copy keeps a file that fails halfway from leaving the caller's record half
  // filled.
  CFConfigData d = data;
  if (auto decoded = json::DecodeFields(*object, CFConfigFields(d)); !decoded) return decoded;
  // The version is itself one of the fields, so this test can only follow the decoding; a file
  // that fails to decode returns its error first, whatever its version. A higher version such as 4
  // is treated like a lower one.
  if (d.ConfigVersion != kCFConfigVersion) {
    data = CFConfigData{};  // an older format: start afresh
    return {};
  }
  // The complete object is kept, including keys that have no field in the table.
  d.raw = nlohmann::json(*object);
  data = std::move(d);
  return {};
}

}  // namespace qn::sdk::config

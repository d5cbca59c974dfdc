// The PluginRepos member, shared by the main file and the side file.
#pragma once

#include <string_view>

#include "sdk/config/qr_config_data.h"
#include "sdk/json/fields.h"

namespace qn::sdk::config {

inline json::Fields PluginRepoFields(PluginRepo& repo) {
  return {json::StringField("Name", repo.Name), json::StringField("URL", repo.URL)};
}

// An array of {"Name", "URL"} objects; it replaces the list whole. No list
// is written as null.
inline json::Field PluginReposField(std::string_view key, PluginRepoList& target) {
  auto decode = [key, &target](const json::Value& value) -> Status {
    if (!value.is_array()) return Fail(json::FieldTypeError(std::string(key), "an array", json::KindName(value)));
    std::vector<PluginRepo> repos;
    for (const auto& element : value) {
      PluginRepo repo;
      if (!element.is_null()) {
        if (!element.is_object()) {
          return Fail(json::FieldTypeError(std::string(key) + "[]", "an object", json::KindName(element)));
        }
        auto decoded = json::DecodeFields(element, PluginRepoFields(repo));
        if (!decoded) {
          if (const auto* inner = decoded.error().As<json::FieldTypeError>()) {
            return Fail(inner->Within(std::string(key) + "[]"));
          }
          return decoded;
        }
      }
      repos.push_back(std::move(repo));
    }
    target = std::move(repos);
    return {};
  };
  auto encode = [&target]() -> std::optional<json::Value> {
    if (!target) return json::Value(nullptr);
    auto list = json::Value::array();
    for (auto& repo : *target) list.push_back(json::EncodeFields(PluginRepoFields(repo)));
    return list;
  };
  return {key, decode, encode};
}

}  // namespace qn::sdk::config

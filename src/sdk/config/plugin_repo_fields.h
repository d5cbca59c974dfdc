// The PluginRepos member, shared by the main file and the side file.
#pragma once

#include <string_view>

#include "sdk/config/json_fields.h"
#include "sdk/config/qr_config_data.h"

namespace qn::sdk::config {

// An array of {"Name", "URL"} objects; it replaces the list whole.
inline Field PluginReposField(std::string_view key, PluginRepoList& target) {
  return {key, [key, &target](const JsonIn& value) -> Status {
            if (!value.is_array()) {
              return Fail(FieldTypeError(std::string(key), "an array", JsonKindName(value)));
            }
            std::vector<PluginRepo> repos;
            for (const auto& element : value) {
              PluginRepo repo;
              if (!element.is_null()) {
                if (!element.is_object()) {
                  return Fail(FieldTypeError(std::string(key) + "[]", "an object", JsonKindName(element)));
                }
                auto decoded = DecodeFields(element, {StringField("Name", repo.Name), StringField("URL", repo.URL)});
                if (!decoded) {
                  if (const auto* inner = decoded.error().As<FieldTypeError>()) {
                    return Fail(inner->Within(std::string(key) + "[]"));
                  }
                  return decoded;
                }
              }
              repos.push_back(std::move(repo));
            }
            target = std::move(repos);
            return {};
          }};
}

}  // namespace qn::sdk::config

// Typed reads of the members of an identity service's JSON reply: a member
// that is missing or null keeps its zero value, one of the wrong type fails.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "sdk/error.h"

namespace qn::sdk::auth {

Status RequireObject(const nlohmann::json& value);
Status ReadString(const nlohmann::json& object, const char* key, std::string& out);
Status ReadInt64(const nlohmann::json& object, const char* key, std::int64_t& out);

// Parses a whole text as JSON.
Result<nlohmann::json> ParseJSON(const std::string& text);

}  // namespace qn::sdk::auth

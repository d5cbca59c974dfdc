/*
 * Reads typed members out of parsed JSON, reporting mismatches as errors instead of exceptions.
 * The readers leave the output untouched on a missing or null member and on failure, so callers
 * must initialise it first.
 */
#include "sdk/auth/json_members.h"

namespace qn::sdk::auth {

// Null passes because the readers treat any non-object as having no members.
Status RequireObject(const nlohmann::json& value) {
  if (value.is_object() || value.is_null()) return {};
  return Fail(std::string("cannot decode ") + value.type_name() + " into an object");
}

Status ReadString(const nlohmann::json& object, const char* key, std::string& out) {
  if (!object.is_object()) return {};
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return {};
  if (!it->is_string()) return Fail(std::string("cannot decode ") + it->type_name() + " into member \"" + key + "\" of type string");
  out = it->get<std::string>();
  return {};
}

Status ReadInt64(const nlohmann::json& object, const char* key, std::int64_t& out) {
  if (!object.is_object()) return {};
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return {};
  if (it->is_number_integer()) {
    // Unsigned values above INT64_MAX, such as 9223372036854775808, would turn negative in the
    // conversion below, so they fail here.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
      return Fail(std::string("number out of range for member \"") + key + "\"");
    }
    out = it->get<std::int64_t>();
    return {};
  }
  // Fractions and floating forms are refused, even 3.0; the number is shown in the message, other
  // types by name only.
  std::string shown = it->is_number() ? "number " + it->dump() : it->type_name();
  return Fail("cannot decode " + shown + " into member \"" + key + "\" of type int64");
}

Result<nlohmann::json> ParseJSON(const std::string& text) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    return Fail(e.what());
  }
}

}  // namespace qn::sdk::auth

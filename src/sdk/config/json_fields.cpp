/*
 * Turns parsed JSON members into writes to typed variables. Each field builder returns a key with
 * a closure that checks the JSON kind, then assigns to the caller's variable. DecodeFields walks
 * the object's members, picks a field for each and runs its closure, stopping at the first
 * failure. The closures hold references and key views, so the variables and key text must outlive
 * the fields.
 */
#include "sdk/config/json_fields.h"

#include <limits>

#include "sdk/json/parser_message.h"

namespace qn::sdk::config {
namespace {

// Folds only A to Z, so the result does not depend on the locale; other bytes must match exactly.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Two passes, so an exact match later in the list beats a case-insensitive one earlier. With
// fields "ID" and "id", the member "id" goes to the second. The pointer is into the caller's list
// and lives only as long as that list.
const Field* FindField(std::initializer_list<Field> fields, std::string_view name) {
  for (const auto& field : fields) {
    if (field.key == name) return &field;
  }
  for (const auto& field : fields) {
    if (EqualIgnoringCase(field.key, name)) return &field;
  }
  return nullptr;
}

std::unexpected<Error> WrongType(std::string_view key, const char* expected, const JsonIn& got) {
  return Fail(FieldTypeError(std::string(key), expected, JsonKindName(got)));
}

// Range-checks before narrowing, so a value that does not fit is an error and never wraps. For a
// 32-bit target, 3000000000 exceeds 2147483647 and is refused with the target unchanged.
template <class Int>
Field IntegerField(std::string_view key, Int& target, const char* expected) {
  return {key, [key, &target, expected](const JsonIn& value) -> Status {
            // This test must come first: the library's is_number_integer is also true for unsigned
            // values, and reading one above the int64 maximum as int64 would change it.
            if (value.is_number_unsigned()) {
              auto n = value.get<std::uint64_t>();
              if (n > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) {
                return WrongType(key, expected, value);
              }
              target = static_cast<Int>(n);
              return {};
            }
            if (value.is_number_integer()) {
              auto n = value.get<std::int64_t>();
              if constexpr (std::is_signed_v<Int>) {
                if (n < std::numeric_limits<Int>::min() || n > std::numeric_limits<Int>::max()) {
                  return WrongType(key, expected, value);
                }
              } else {
                // An unsigned target refuses -1 here; the cast below would otherwise make it a
                // huge positive number.
                if (n < 0) return WrongType(key, expected, value);
              }
              target = static_cast<Int>(n);
              return {};
            }
            return WrongType(key, expected, value);
          }};
}

}  // namespace

std::string JsonKindName(const JsonIn& value) {
  switch (value.type()) {
    case JsonIn::value_t::null: return "null";
    case JsonIn::value_t::boolean: return "a boolean";
    case JsonIn::value_t::string: return "a string";
    case JsonIn::value_t::array: return "an array";
    case JsonIn::value_t::object: return "an object";
    case JsonIn::value_t::number_float: return "a number with a fraction or an exponent";
    case JsonIn::value_t::number_integer:
    case JsonIn::value_t::number_unsigned: return "an integer out of range";
    default: return "an unsupported value";
  }
}

std::string JsonErrorText(const nlohmann::json::exception& e) {
  return json::ParserMessage(e.what(), json::LastRead::kDropped);
}

Result<JsonIn> ParseObject(std::string_view content) {
  JsonIn parsed;
  try {
    parsed = JsonIn::parse(content.begin(), content.end());
  } catch (const nlohmann::json::exception& e) {
    return Fail("not valid JSON: " + JsonErrorText(e));
  }
  if (!parsed.is_object()) return Fail("the content is " + JsonKindName(parsed) + ", not a JSON object");
  return parsed;
}

// Fields decoded before a failure keep their new values. When two members match one field, such as
// "name" and "NAME", the later one in the object wins.
Status DecodeFields(const JsonIn& object, std::initializer_list<Field> fields) {
  for (const auto& [name, value] : object.items()) {
    const Field* field = FindField(fields, name);
    // Skipping null here is what lets the closures treat null as a case they never see.
    if (field == nullptr || value.is_null()) continue;
    if (auto decoded = field->decode(value); !decoded) return decoded;
  }
  return {};
}

Status DecodeObject(const JsonIn& value, std::initializer_list<Field> fields) {
  if (value.is_null()) return {};
  if (!value.is_object()) return Fail("expected a JSON object, got " + JsonKindName(value));
  return DecodeFields(value, fields);
}

Field StringField(std::string_view key, std::string& target) {
  return {key, [key, &target](const JsonIn& value) -> Status {
            if (!value.is_string()) return WrongType(key, "a string", value);
            target = value.get_ref<const std::string&>();
            return {};
          }};
}

Field BoolField(std::string_view key, bool& target) {
  return {key, [key, &target](const JsonIn& value) -> Status {
            if (!value.is_boolean()) return WrongType(key, "a boolean", value);
            target = value.get<bool>();
            return {};
          }};
}

Field Int32Field(std::string_view key, std::int32_t& target) {
  return IntegerField(key, target, "a 32-bit integer");
}
Field Int64Field(std::string_view key, std::int64_t& target) {
  return IntegerField(key, target, "a 64-bit integer");
}
Field Uint64Field(std::string_view key, std::uint64_t& target) {
  return IntegerField(key, target, "an unsigned integer");
}

// Each level of nesting puts its own key in front as the error travels outward: a failure at "c"
// becomes "b.c" in the field "b", then "a.b.c" in the field "a". Errors of other kinds pass
// through unchanged.
Field ObjectField(std::string_view key, std::function<Status(const JsonIn&)> decode) {
  return {key, [key, decode = std::move(decode)](const JsonIn& value) -> Status {
            if (!value.is_object()) return WrongType(key, "an object", value);
            auto decoded = decode(value);
            if (!decoded) {
              if (const auto* inner = decoded.error().As<FieldTypeError>()) return Fail(inner->Within(key));
            }
            return decoded;
          }};
}

}  // namespace qn::sdk::config

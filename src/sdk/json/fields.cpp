/*
 * Moves data between JSON objects and record members through tables of closures, each holding a
 * reference to its member. Decoding walks the JSON members and looks up a field for each, so a
 * field absent from the input keeps its value; encoding walks the table instead. The record, and
 * the characters behind each key, must outlive the table.
 */
#include "sdk/json/fields.h"

#include <limits>
#include <memory>

namespace qn::sdk::json {
namespace {

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// An exact match anywhere in the table beats an earlier loose one: with fields "name" and "Name",
// the member "Name" goes to the second.
const Field* FindField(const Fields& fields, std::string_view name) {
  for (const auto& field : fields) {
    if (field.key == name) return &field;
  }
  for (const auto& field : fields) {
    if (EqualIgnoringCase(field.key, name)) return &field;
  }
  return nullptr;
}

std::unexpected<Error> WrongType(std::string_view key, const char* expected, const Value& got) {
  return Fail(FieldTypeError(std::string(key), expected, KindName(got)));
}

// Encodes the bound member as it is.
template <class T>
std::function<std::optional<Value>()> Encoder(const T& target) {
  // The reference is read when encode runs, so changes made after the table was built are written
  // too.
  return [&target]() -> std::optional<Value> { return Value(target); };
}

template <class Int>
Field IntegerField(std::string_view key, Int& target, const char* expected) {
  auto decode = [key, &target, expected](const Value& value) -> Status {
    // This test comes first because is_number_integer also holds for unsigned values, and reading
    // 18446744073709551615 as int64 would give -1. For a 32-bit target, 2147483648 exceeds the
    // maximum 2147483647 and fails here.
    if (value.is_number_unsigned()) {
      auto n = value.get<std::uint64_t>();
      if (n > static_cast<std::uint64_t>(std::numeric_limits<Int>::max())) return WrongType(key, expected, value);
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
        // The sign is the only check needed: the one unsigned target is 64 bits wide, so any
        // non-negative int64 fits.
        if (n < 0) return WrongType(key, expected, value);
      }
      target = static_cast<Int>(n);
      return {};
    }
    // Floats end here as well, even whole ones: 1.0 and 1e3 are refused.
    return WrongType(key, expected, value);
  };
  return {key, decode, Encoder(target)};
}

}  // namespace

Status DecodeFields(const Value& object, const Fields& fields) {
  for (const auto& [name, value] : object.items()) {
    const Field* field = FindField(fields, name);
    if (field == nullptr || value.is_null() || !field->decode) continue;
    // The first failure stops the walk, with earlier members already stored. Members whose names
    // differ only in case can reach the same field, and then the later one wins.
    if (auto decoded = field->decode(value); !decoded) return decoded;
  }
  return {};
}

Status DecodeObject(const Value& value, const Fields& fields) {
  if (value.is_null()) return {};
  if (!value.is_object()) return Fail("expected a JSON object, got " + KindName(value));
  return DecodeFields(value, fields);
}

Value EncodeFields(const Fields& fields) {
  Value out = Value::object();
  for (const auto& field : fields) {
    if (!field.encode) continue;
    if (auto member = field.encode()) out[std::string(field.key)] = std::move(*member);
  }
  return out;
}

Field StringField(std::string_view key, std::string& target) {
  auto decode = [key, &target](const Value& value) -> Status {
    if (!value.is_string()) return WrongType(key, "a string", value);
    target = value.get_ref<const std::string&>();
    return {};
  };
  return {key, decode, Encoder(target)};
}

Field BoolField(std::string_view key, bool& target) {
  auto decode = [key, &target](const Value& value) -> Status {
    if (!value.is_boolean()) return WrongType(key, "a boolean", value);
    target = value.get<bool>();
    return {};
  };
  return {key, decode, Encoder(target)};
}

Field Int32Field(std::string_view key, std::int32_t& target) { return IntegerField(key, target, "a 32-bit integer"); }
Field Int64Field(std::string_view key, std::int64_t& target) { return IntegerField(key, target, "a 64-bit integer"); }
Field Uint64Field(std::string_view key, std::uint64_t& target) {
  return IntegerField(key, target, "an unsigned integer");
}

Field ObjectField(std::string_view key, Fields fields) {
  // Both closures share one table, which also spares copying the nested fields whenever the Field
  // is copied.
  auto shared = std::make_shared<const Fields>(std::move(fields));
  auto decode = [key, shared](const Value& value) -> Status {
    if (!value.is_object()) return WrongType(key, "an object", value);
    auto decoded = DecodeFields(value, *shared);
    if (!decoded) {
      // Each enclosing level prepends its key as the error travels outwards: "Port" inside
      // "Server" is reported as "Server.Port". Other errors pass through unchanged.
      if (const auto* inner = decoded.error().As<FieldTypeError>()) return Fail(inner->Within(key));
    }
    return decoded;
  };
  return {key, decode, [shared]() -> std::optional<Value> { return EncodeFields(*shared); }};
}

Field OmittedWhen(Field field, std::function<bool()> omit) {
  // The condition is asked anew at each encoding, before the wrapped encoder runs. Decoding is
  // unaffected.
  field.encode = [encode = std::move(field.encode), omit = std::move(omit)]() -> std::optional<Value> {
    if (omit()) return std::nullopt;
    return encode();
  };
  return field;
}

}  // namespace qn::sdk::json

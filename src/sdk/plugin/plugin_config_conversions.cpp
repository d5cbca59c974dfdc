/*
 * Turns one stored JSON value into a bool, number or text, choosing by its JSON kind and, for
 * strings, by reading the text. A value that does not fit gives nothing, which the typed getters
 * turn into an error worded with TypeName. The functions keep no state between calls.
 */
#include "sdk/plugin/plugin_config_conversions.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "sdk/text/integer.h"

namespace qn::sdk::plugin {
namespace {

// A 32-bit integer in C notation (the settings store keeps numbers as int).
std::optional<std::int32_t> ParseInteger(std::string_view text) {
  auto number = text::ParseCInteger(text);
  if (!number || *number < std::numeric_limits<std::int32_t>::min() ||
      *number > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(*number);
}

std::optional<double> ParseFloat(std::string_view text) {
  // from_chars accepts a minus but no plus, so the sign is taken off by hand: "+1.5" gives 1.5. A
  // second sign then fails the digit test below.
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Numbers only: no "inf" or "nan", which from_chars would take.
  if (text.empty() || !((text[0] >= '0' && text[0] <= '9') || text[0] == '.')) return std::nullopt;
  double number = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number, std::chars_format::general);
  // The whole text must be used up: "1.5x" stops at the x and gives nothing, as does "1e999",
  // which is out of range.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return negative ? -number : number;
}

}  // namespace

// A stored 5, held as 5.0, comes out as "5", and 1e21 as a 1 followed by 21 zeros.
std::string FormatPlainDecimal(double number) {
  char buffer[400];  // the longest fixed form of a double is about 330 characters
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, number, std::chars_format::fixed);
  if (error != std::errc()) return std::to_string(number);
  return std::string(buffer, end);
}

std::optional<std::string> ConvertToString(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
  if (value.is_number()) return FormatPlainDecimal(value.get<double>());
  return std::nullopt;
}

// Numbers do not convert: the string "1" is true, but the number 1 gives nothing. Spellings match
// exactly, so "tRUE" gives nothing too.
std::optional<bool> ConvertToBool(const nlohmann::json& value) {
  if (value.is_boolean()) return value.get<bool>();
  if (!value.is_string()) return std::nullopt;
  const auto& text = value.get_ref<const std::string&>();
  for (const char* yes : {"1", "t", "T", "TRUE", "true", "True"}) {
    if (text == yes) return true;
  }
  for (const char* no : {"0", "f", "F", "FALSE", "false", "False"}) {
    if (text == no) return false;
  }
  return std::nullopt;
}

std::optional<std::int32_t> ConvertToInt(const nlohmann::json& value) {
  if (value.is_number()) {
    // Truncating before the range check lets 2147483647.9 through as 2147483647. The check must
    // precede the cast, which is undefined for a double outside the range.
    double truncated = std::trunc(value.get<double>());
    if (truncated < std::numeric_limits<std::int32_t>::min() || truncated > std::numeric_limits<std::int32_t>::max()) {
      return std::nullopt;
    }
    return static_cast<std::int32_t>(truncated);
  }
  if (value.is_string()) return ParseInteger(value.get_ref<const std::string&>());
  return std::nullopt;
}

std::optional<double> ConvertToFloat(const nlohmann::json& value) {
  if (value.is_number()) return value.get<double>();
  if (value.is_string()) return ParseFloat(value.get_ref<const std::string&>());
  return std::nullopt;
}

std::string TypeName(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::boolean: return "bool";
    // Numbers share one name whatever their kind, matching the store, which holds them as doubles.
    case nlohmann::json::value_t::number_float:
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "float64";
    case nlohmann::json::value_t::string: return "string";
    case nlohmann::json::value_t::array: return "[]interface {}";
    case nlohmann::json::value_t::object: return "map[string]interface {}";
    default: return "null";
  }
}

}  // namespace qn::sdk::plugin

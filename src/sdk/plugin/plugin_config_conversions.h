// The fixed conversions of the plugin settings' typed getters. Each answers
// nothing when the stored JSON value does not convert.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qn::sdk::plugin {

// A string unchanged; a boolean as "true"/"false"; a number in plain decimal
// with the fewest digits that read back exactly, never with an exponent.
std::optional<std::string> ConvertToString(const nlohmann::json& value);
// A boolean; one of "1" "t" "T" "TRUE" "true" "True" / "0" "f" "F" "FALSE" "false" "False".
std::optional<bool> ConvertToBool(const nlohmann::json& value);
// A number truncated toward zero; a string holding a signed integer in the
// base its prefix gives (0x hexadecimal, a leading 0 octal, else decimal).
// Either must fit in 32 bits.
std::optional<std::int32_t> ConvertToInt(const nlohmann::json& value);
// A number; a string holding a decimal or scientific number.
std::optional<double> ConvertToFloat(const nlohmann::json& value);

// The stored value's type name as the error text shows it.
std::string TypeName(const nlohmann::json& value);

// The plain decimal form described for ConvertToString.
std::string FormatPlainDecimal(double number);

}  // namespace qn::sdk::plugin

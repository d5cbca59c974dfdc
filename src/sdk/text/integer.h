// The one parser of integers written in text (flags, plugin settings): C
// notation, as strtoll with base 0 reads it, but all of the text must be the
// number. An optional sign, then decimal digits, "0x" or "0X" and hexadecimal
// digits, or "0" and octal digits.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace qn::sdk::text {

// None for anything else: no digits, a stray character or blank, a second
// sign, a value beyond the signed 64-bit range.
std::optional<std::int64_t> ParseCInteger(std::string_view text);

}  // namespace qn::sdk::text

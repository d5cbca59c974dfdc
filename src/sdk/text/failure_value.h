// How a value that came from elsewhere (a service's reply, a header, a text
// the user typed) stands inside a failure text: cut to a size a terminal can
// show, and, when it keeps its line breaks, never at the left margin where
// the program's own lines are.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qn::sdk::text {

inline constexpr std::size_t kMaxFailureValueBytes = 4096;
inline constexpr std::size_t kMaxFailureValueLines = 40;

// `value` as it is when it holds at most 4 KiB and 40 lines; otherwise its
// first 4 KiB or 40 lines, whichever ends first (never inside a UTF-8
// character), then "… (N more bytes)" with N the bytes left out.
std::string CutValue(std::string_view value);

// `text` with CRLF and LF as line breaks and every line after the first
// indented by four blanks. A lone CR is left to the control escapes.
std::string IndentedLines(std::string_view text);

// A service's text that keeps its line breaks: cut, then indented.
inline std::string QuotedLines(std::string_view text) { return IndentedLines(CutValue(text)); }

}  // namespace qn::sdk::text

// Letter case and blanks of protocol words (header values, states, command
// names): ASCII only, whatever the locale says.
#pragma once

#include <string>
#include <string_view>

namespace qn::sdk::text {

inline char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline std::string AsciiLower(std::string text) {
  for (char& c : text) c = AsciiLower(c);
  return text;
}

// `text` without the blanks and tabs around it, in lower case: how a header
// value's token compares.
inline std::string AsciiLowerTrimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return AsciiLower(std::string(text));
}

}  // namespace qn::sdk::text

#include "sdk/terminal/display_width.h"

#include <re2/re2.h>
#include <utf8proc.h>

namespace qn::sdk::terminal {
namespace {

bool IsZeroWidth(char32_t c) {
  if (c == 0x00AD) return false;                 // the soft hyphen is shown
  if (c >= 0x1160 && c <= 0x11FF) return true;   // Hangul medial vowels and final consonants
  if (c == 0x200B) return true;                  // zero width space
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(c))) {
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_ME:
    case UTF8PROC_CATEGORY_CF:
      return true;
    default:
      return false;
  }
}

// East Asian Wide and Fullwidth characters of the Unicode version utf8proc
// carries (emoji included), and the code points that the East Asian Width
// data gives width W by default while they are still unassigned.
bool IsWide(char32_t c) {
  if (utf8proc_charwidth(static_cast<utf8proc_int32_t>(c)) == 2) return true;
  return (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0x20000 && c <= 0x2FFFD) || (c >= 0x30000 && c <= 0x3FFFD);
}

const RE2& ColorSequence() {
  // Matched byte by byte, so cells holding invalid UTF-8 are stripped too.
  static const RE2 pattern(R"(\x1B\[([0-9]{1,2}(;[0-9]{1,2})?)?[m|K])", RE2::Latin1);
  return pattern;
}

}  // namespace

int CodePointWidth(char32_t c) {
  if (c == 0) return 0;
  if (c < 0x20 || (c >= 0x7F && c < 0xA0)) return 1;
  if (IsZeroWidth(c)) return 0;
  return IsWide(c) ? 2 : 1;
}

std::size_t DisplayWidth(std::string_view text) {
  std::size_t width = 0;
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  std::size_t pos = 0;
  while (pos < text.size()) {
    utf8proc_int32_t c;
    utf8proc_ssize_t n =
        utf8proc_iterate(bytes + pos, static_cast<utf8proc_ssize_t>(text.size() - pos), &c);
    if (n <= 0) {  // an invalid byte: one replacement character
      width += 1;
      pos += 1;
      continue;
    }
    width += CodePointWidth(static_cast<char32_t>(c));
    pos += static_cast<std::size_t>(n);
  }
  return width;
}

std::string StripColors(std::string_view text) {
  std::string out(text);
  if (out.find('\x1b') != std::string::npos) RE2::GlobalReplace(&out, ColorSequence(), "");
  return out;
}

}  // namespace qn::sdk::terminal

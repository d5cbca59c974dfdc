#include "sdk/terminal/display_width.h"

#include <re2/re2.h>
#include <utf8proc.h>

#include <algorithm>

#include "sdk/text/plain_ascii.h"

namespace qn::sdk::terminal {
namespace {

bool IsZeroWidth(char32_t c) {
  if (c >= 0x1160 && c <= 0x11FF) return true;   // Hangul medial vowels and final consonants
  if (c == 0x200B) return true;                  // zero width space
  // The soft hyphen (Cf like the joiners) shows only where a line breaks.
  switch (utf8proc_category(static_cast<utf8proc_int32_t>(c))) {
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_ME:
    case UTF8PROC_CATEGORY_CF:
      return true;
    default:
      return false;
  }
}

// The classic wide ranges, whole (assigned or not, whatever their East Asian
// Width), then the East Asian Wide and Fullwidth characters of the Unicode
// version utf8proc carries beyond them (emoji included).
bool IsWide(char32_t c) {
  if (c >= 0x1100 && c <= 0x115F) return true;  // Hangul initial consonants
  if (c == 0x2329 || c == 0x232A) return true;  // angle brackets
  if (c >= 0x2E80 && c <= 0xA4CF) return c != 0x303F;  // CJK radicals to Yi; not the half-fill space
  if (c >= 0xAC00 && c <= 0xD7A3) return true;  // Hangul syllables
  if (c >= 0xF900 && c <= 0xFAFF) return true;  // CJK compatibility ideographs
  if (c >= 0xFE30 && c <= 0xFE6F) return true;  // CJK compatibility forms, small forms
  if (c >= 0xFF00 && c <= 0xFF60) return true;  // fullwidth forms
  if (c >= 0xFFE0 && c <= 0xFFE6) return true;  // fullwidth signs
  if (c >= 0x20000 && c <= 0x2FFFD) return true;
  if (c >= 0x30000 && c <= 0x3FFFD) return true;
  return utf8proc_charwidth(static_cast<utf8proc_int32_t>(c)) == 2;
}

const RE2& ColorSequence() {
  // Matched byte by byte, so cells holding invalid UTF-8 are stripped too.
  static const RE2 pattern(R"(\x1B\[([0-9]{1,2}(;[0-9]{1,2})?)?[m|K])", RE2::Latin1);
  return pattern;
}

// The length of the colour sequence at the start of `text`, 0 when none is
// there: ESC "[", optionally one or two digits and again optionally ";" and
// one or two digits, then "m", "|" or "K" (what ColorSequence matches).
std::size_t ColorSequenceLength(std::string_view text) {
  if (text.size() < 3 || text[0] != '\x1b' || text[1] != '[') return 0;
  std::size_t at = 2;
  auto digits = [&] {
    std::size_t n = 0;
    while (n < 2 && at < text.size() && text[at] >= '0' && text[at] <= '9') ++at, ++n;
    return n;
  };
  if (digits() > 0 && at + 1 < text.size() && text[at] == ';') {
    const std::size_t semicolon = at++;
    if (digits() == 0) at = semicolon;
  }
  if (at < text.size() && (text[at] == 'm' || text[at] == '|' || text[at] == 'K')) return at + 1;
  return 0;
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
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  const char* p = begin;
  while (p != end) {
    // Printable ASCII takes one column a byte.
    const char* run_end = sdk::text::SkipPlainAscii<'\x7f'>(p, end);
    width += static_cast<std::size_t>(run_end - p);
    if ((p = run_end) == end) break;
    utf8proc_int32_t c;
    utf8proc_ssize_t n = utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(p), end - p, &c);
    if (n <= 0) {  // an invalid byte: one replacement character
      width += 1;
      p += 1;
      continue;
    }
    width += CodePointWidth(static_cast<char32_t>(c));
    p += n;
  }
  return width;
}

std::size_t AppendCutToWidth(std::string& out, std::string_view text, std::size_t columns) {
  if (sdk::text::SkipPlainAscii<'\x7f'>(text.data(), text.data() + text.size()) == text.data() + text.size()) {
    if (text.size() <= columns) {
      out.append(text);
      return text.size();
    }
  }
  const std::size_t width = VisibleWidth(text);
  if (width <= columns) {
    out.append(text);
    return width;
  }
  const std::string cut = CutToWidth(text, columns);
  out.append(cut);
  return VisibleWidth(cut);
}

std::string CutToWidth(std::string_view text, std::size_t columns) {
  // A character takes at most one column per byte: a short text fits.
  if (text.size() <= columns || VisibleWidth(text) <= columns) return std::string(text);
  static constexpr std::string_view kEllipsis = "\u2026";
  const std::size_t room = columns - std::min<std::size_t>(columns, DisplayWidth(kEllipsis));
  std::string out;
  std::size_t width = 0;
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (std::size_t sequence = ColorSequenceLength(text.substr(pos)); sequence > 0) {
      out.append(text.substr(pos, sequence));
      pos += sequence;
      continue;
    }
    utf8proc_int32_t c;
    utf8proc_ssize_t n = utf8proc_iterate(bytes + pos, static_cast<utf8proc_ssize_t>(text.size() - pos), &c);
    const std::size_t length = n <= 0 ? 1 : static_cast<std::size_t>(n);
    const std::size_t taken = n <= 0 ? 1 : static_cast<std::size_t>(CodePointWidth(static_cast<char32_t>(c)));
    if (width + taken > room) break;
    width += taken;
    out.append(text.substr(pos, length));
    pos += length;
  }
  out.append(kEllipsis);
  return out;
}

std::size_t VisibleWidth(std::string_view text) {
  if (text.find('\x1b') == std::string_view::npos) return DisplayWidth(text);
  return DisplayWidth(StripColors(text));
}

std::string StripColors(std::string_view text) {
  std::string out(text);
  if (out.find('\x1b') != std::string::npos) RE2::GlobalReplace(&out, ColorSequence(), "");
  return out;
}

}  // namespace qn::sdk::terminal

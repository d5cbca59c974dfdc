/*
 * Fills a format text from left to right, copying plain bytes and replacing verbs with the
 * arguments in order. FillFormat splits a verb into flags, width, precision and letter, and
 * settles by itself what needs no argument value: a percent sign, a missing argument, a refused
 * width. The rest goes to FillOne, which picks a conversion by the type held in the variant and
 * leaves the padding to fmt. Problems become marks in the output, so the text around them
 * survives.
 */
#include "sdk/terminal/printf_format.h"

#include <fmt/printf.h>

namespace qn::sdk::terminal {
namespace {

constexpr std::string_view kFlags = "-+# 0";

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Widths and precisions beyond this are refused rather than filled: a
// width of a few billion would ask for as many bytes of padding.
constexpr size_t kMaxWidth = 1000000;

// Stops at the first value over the limit, so value stays at or below 10,000,009 and a digit
// string of any length cannot overflow it. No digits at all count as zero.
bool TooLarge(std::string_view digits) {
  size_t value = 0;
  for (char c : digits) {
    value = value * 10 + static_cast<size_t>(c - '0');
    if (value > kMaxWidth) return true;
  }
  return false;
}

// One verb applied to one argument; `spec` holds the flags, width and
// precision between "%" and the verb.
std::string FillOne(std::string_view spec, char verb, const FormatArg& arg) {
  std::string pattern = "%" + std::string(spec);
  auto bad = [&] { return std::string("%!") + verb + "(BADTYPE)"; };
  try {
    return std::visit(
        [&]<class T>(const T& value) -> std::string {
          char conversion = verb;
          if constexpr (std::is_same_v<T, std::string>) {
            if (verb == 'v') conversion = 's';
            if (conversion != 's' && conversion != 'x' && conversion != 'X') return bad();
            // The text is turned into hex first, "Az" giving "417a", so width and precision then
            // count hex digits and not bytes of the value.
            if (conversion != 's') {  // hexadecimal bytes
              std::string hex;
              for (unsigned char c : value) hex += conversion == 'x' ? fmt::format("{:02x}", c) : fmt::format("{:02X}", c);
              return fmt::sprintf(pattern + "s", hex);
            }
          } else if constexpr (std::is_same_v<T, bool>) {
            if (verb != 'v' && verb != 't') return bad();
            return fmt::sprintf(pattern + "s", value ? "true" : "false");
          } else if constexpr (std::is_same_v<T, double>) {
            if (verb == 'v') {
              // Without a precision the shortest text that reads back as the same double is used,
              // 0.1 staying "0.1"; with one, %g does the rounding.
              if (spec.find('.') == std::string_view::npos) return fmt::sprintf(pattern + "s", fmt::format("{}", value));
              conversion = 'g';
            }
            if (std::string_view("eEfFgG").find(conversion) == std::string_view::npos) return bad();
          } else {
            if (verb == 'v') conversion = 'd';
            if (std::string_view("dxXoc").find(conversion) == std::string_view::npos) return bad();
          }
          return fmt::sprintf(pattern + conversion, value);
        },
        arg);
  } catch (const fmt::format_error&) {
    return bad();
  }
}

}  // namespace

std::string FillFormat(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  size_t next = 0;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') {
      out += format[i];
      continue;
    }
    size_t start = ++i;
    while (i < format.size() && kFlags.find(format[i]) != std::string_view::npos) ++i;
    size_t width_start = i;
    while (i < format.size() && IsDigit(format[i])) ++i;
    bool too_large = TooLarge(format.substr(width_start, i - width_start));
    if (i < format.size() && format[i] == '.') {
      size_t precision_start = ++i;
      while (i < format.size() && IsDigit(format[i])) ++i;
      too_large = too_large || TooLarge(format.substr(precision_start, i - precision_start));
    }
    if (i >= format.size()) {
      out += "%!(NOVERB)";
      break;
    }
    char verb = format[i];
    // "%%" takes no argument, so this test must come before the one for a missing argument.
    if (verb == '%') {
      out += '%';
      continue;
    }
    if (next >= args.size()) {
      out += std::string("%!") + verb + "(MISSING)";
      continue;
    }
    if (too_large) {
      out += std::string("%!") + verb + "(BADWIDTH)";
      // The refused verb still uses up its argument, so the verbs after it keep theirs.
      ++next;
      continue;
    }
    out += FillOne(format.substr(start, i - start), verb, args[next++]);
  }
  return out;
}

}  // namespace qn::sdk::terminal

#include "sdk/terminal/control_escapes.h"

#include <utf8proc.h>

#include <fmt/format.h>

#include "sdk/text/plain_ascii.h"

namespace qn::sdk::terminal {
namespace {

// Characters that steer how text around them reads without showing
// themselves: format characters (bidi overrides and isolates, zero-width
// characters, tag characters) and the line and paragraph separators. The
// joiners and the soft hyphen are left alone: words of several scripts and
// emoji sequences need them, and they can neither hide nor reorder text.
bool IsInvisibleFormat(utf8proc_int32_t c) {
  if (c == 0x200C || c == 0x200D || c == 0x00AD) return false;
  switch (utf8proc_category(c)) {
    case UTF8PROC_CATEGORY_CF:
    case UTF8PROC_CATEGORY_ZL:
    case UTF8PROC_CATEGORY_ZP:
      return true;
    default:
      return false;
  }
}

// Parameters of the colour sequences a trace's own headings may carry:
// reset, bold, normal intensity, the eight colours and their bright forms,
// the default colour.
bool IsPlainColorParameter(std::string_view parameter) {
  int value = 0;
  if (parameter.empty() || parameter.size() > 2) return false;
  for (char c : parameter) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return value <= 1 || value == 22 || (value >= 30 && value <= 37) || value == 39 || (value >= 90 && value <= 97);
}

// The length of the colour sequence at the start of `text` (ESC [ params m),
// or 0 when none starts there.
std::size_t ColorSequenceLength(std::string_view text) {
  if (text.size() < 3 || text[0] != '\x1b' || text[1] != '[') return 0;
  std::size_t end = text.find('m', 2);
  if (end == std::string_view::npos || end > 16) return 0;
  std::string_view parameters = text.substr(2, end - 2);
  while (true) {
    std::size_t semicolon = parameters.find(';');
    if (!IsPlainColorParameter(parameters.substr(0, semicolon))) return 0;
    if (semicolon == std::string_view::npos) break;
    parameters.remove_prefix(semicolon + 1);
  }
  return end + 1;
}

}  // namespace

std::string EscapeControls(std::string_view text, LineBreaks line_breaks) {
  const char* const end = text.data() + text.size();
  // Printable ASCII stays as it is: most texts are nothing else.
  const char* plain_end = sdk::text::SkipPlainAscii<'\x7f'>(text.data(), end);
  if (plain_end == end) return std::string(text);
  std::string out;
  out.reserve(text.size() + 16);
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char* run_end = sdk::text::SkipPlainAscii<'\x7f'>(text.data() + pos, end);
    if (run_end != text.data() + pos) {
      out.append(text.data() + pos, run_end);
      pos = static_cast<std::size_t>(run_end - text.data());
      if (pos == text.size()) break;
    }
    utf8proc_int32_t c;
    utf8proc_ssize_t n = utf8proc_iterate(bytes + pos, static_cast<utf8proc_ssize_t>(text.size() - pos), &c);
    if (n <= 0) {
      out += fmt::format("\\x{:02x}", bytes[pos]);
      pos += 1;
      continue;
    }
    if (c == '\n' && line_breaks == LineBreaks::kKeep) {
      out += '\n';
    } else if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c < 0x20 || c == 0x7F) {
      out += fmt::format("\\x{:02x}", c);
    } else if ((c >= 0x80 && c < 0xA0) || IsInvisibleFormat(c)) {
      out += c <= 0xFFFF ? fmt::format("\\u{:04x}", c) : fmt::format("\\U{:08x}", c);
    } else {
      out.append(text.substr(pos, static_cast<std::size_t>(n)));
    }
    pos += static_cast<std::size_t>(n);
  }
  return out;
}

std::string EscapeTraceControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;  // the first byte not yet written
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t kept = 0;
    if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') {
      kept = 2;
    } else if (text[at] == '\x1b') {
      kept = ColorSequenceLength(text.substr(at));
    }
    if (kept == 0) {
      ++at;
      continue;
    }
    out += EscapeControls(text.substr(start, at - start), LineBreaks::kKeep);
    out.append(text.substr(at, kept));
    at += kept;
    start = at;
  }
  out += EscapeControls(text.substr(start), LineBreaks::kKeep);
  return out;
}

void AddEscaped(Table& table, std::vector<std::string> row) {
  for (auto& cell : row) {
    const char* end = cell.data() + cell.size();
    if (sdk::text::SkipPlainAscii<'\x7f'>(cell.data(), end) != end) cell = EscapeControls(cell);
  }
  table.Add(std::move(row));
}

}  // namespace qn::sdk::terminal

#include "sdk/terminal/control_escapes.h"

#include <utf8proc.h>

#include <fmt/format.h>

namespace qn::sdk::terminal {

std::string EscapeControls(std::string_view text, LineBreaks line_breaks) {
  std::string out;
  out.reserve(text.size());
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  std::size_t pos = 0;
  while (pos < text.size()) {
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
    } else if (c >= 0x80 && c < 0xA0) {
      out += fmt::format("\\u{:04x}", c);
    } else {
      out.append(text.substr(pos, static_cast<std::size_t>(n)));
    }
    pos += static_cast<std::size_t>(n);
  }
  return out;
}

void AddEscaped(Table& table, std::vector<std::string> row) {
  for (auto& cell : row) cell = EscapeControls(cell);
  table.Add(std::move(row));
}

}  // namespace qn::sdk::terminal

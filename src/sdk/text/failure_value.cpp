#include "sdk/text/failure_value.h"

#include "sdk/i18n/translate.h"

namespace qn::sdk::text {

std::string CutValue(std::string_view value) {
  std::size_t end = std::min(value.size(), kMaxFailureValueBytes);
  // The line limit: the value stops before its 40th line break when more follows.
  std::size_t breaks = 0;
  for (std::size_t i = 0; i < end; ++i) {
    if (value[i] == '\n' && ++breaks == kMaxFailureValueLines && i + 1 < value.size()) {
      end = i;
      break;
    }
  }
  if (end == value.size()) return std::string(value);
  // Back to the start of a UTF-8 character (continuation bytes are 10xxxxxx),
  // then before the CR of a CRLF the cut would split (also one it backed onto).
  for (int back = 0; back < 3 && end > 0 && (static_cast<unsigned char>(value[end]) & 0xC0) == 0x80; ++back) --end;
  if (end > 0 && value[end] == '\n' && value[end - 1] == '\r') --end;
  std::string cut(value.substr(0, end));
  cut += i18n::T("… ({{.Count}} more bytes)", {{"Count", std::to_string(value.size() - end)}});
  return cut;
}

std::string IndentedLines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;  // CRLF: the LF breaks the line
    out += text[i];
    if (text[i] == '\n') out += "    ";
  }
  return out;
}

}  // namespace qn::sdk::text

/*
 * Copies the text from left to right, replacing placeholders as it meets them.
 */
#include "sdk/i18n/fill_template.h"

namespace qn::sdk::i18n {

std::string FillTemplate(std::string_view text, const TemplateData& data) {
  if (text.find("{{") == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (pos < text.size()) {
    size_t open = text.find("{{", pos);
    if (open == std::string_view::npos) break;
    size_t close = text.find("}}", open + 2);
    // An opening "{{" without its "}}" ends the scan, and the append after the loop copies the
    // rest as it stands.
    if (close == std::string_view::npos) break;
    std::string_view action = text.substr(open + 2, close - open - 2);
    while (!action.empty() && action.front() == ' ') action.remove_prefix(1);
    while (!action.empty() && action.back() == ' ') action.remove_suffix(1);
    out.append(text.substr(pos, open - pos));
    // The size check leaves "{{.}}", which has no name, as plain text.
    if (action.size() > 1 && action.front() == '.') {
      auto it = data.find(action.substr(1));
      out += it == data.end() ? std::string("<no value>") : it->second;
    } else {
      out.append(text.substr(open, close + 2 - open));  // not a placeholder: keep it
    }
    // Continues in the template, not in the output, so inserted values are not scanned.
    pos = close + 2;
  }
  out.append(text.substr(pos));
  return out;
}

}  // namespace qn::sdk::i18n

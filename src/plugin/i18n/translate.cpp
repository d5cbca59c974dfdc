#include "plugin/i18n/translate.h"

#include <string_view>
#include <utility>

namespace qn::plugin::i18n {
namespace {

// The English texts that differ from their ids; every other id is its own text.
constexpr std::pair<std::string_view, std::string_view> kEnglishExceptions[] = {
    {"VirtualConnectionID", "Virtual Connection ID"},
};

std::string_view English(std::string_view id) {
  for (const auto& [key, text] : kEnglishExceptions)
    if (key == id) return text;
  return id;
}

}  // namespace

// Bound to English.
std::string T(std::string_view id, const TemplateData& data) {
  const std::string_view source = English(id);
  std::string text = data.empty() && source.find("{{") == std::string_view::npos
                         ? std::string(source)
                         : sdk::i18n::FillTemplate(source, data);
  return text.empty() ? std::string(id) : text;
}

}  // namespace qn::plugin::i18n

#include "plugin/i18n/translate.h"

namespace qn::plugin::i18n {

// Bound to English: the text of an id is the id itself.
std::string T(std::string_view id, const TemplateData& data) {
  std::string text = data.empty() && id.find("{{") == std::string_view::npos ? std::string(id)
                                                                              : sdk::i18n::FillTemplate(id, data);
  return text.empty() ? std::string(id) : text;
}

}  // namespace qn::plugin::i18n

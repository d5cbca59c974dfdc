// Message templates: a translated text may hold {{.Name}} placeholders that
// are filled from named values.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace qn::sdk::i18n {

using TemplateData = std::map<std::string, std::string, std::less<>>;

// Replaces each {{.Name}} in `text` by data[Name] ("<no value>" when absent).
// Inserted values are not expanded again; a text without "{{" is returned as
// it is, and "%" means nothing here.
std::string FillTemplate(std::string_view text, const TemplateData& data);

}  // namespace qn::sdk::i18n

// Translation: every text shown to a user is written in English, and the
// English text is its message id. Texts carry {{.Name}} placeholders that
// are filled from named values.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace qn::sdk::i18n {

using TemplateData = std::map<std::string, std::string, std::less<>>;

// Replaces each {{.Name}} in `text` by data[Name] ("<no value>" when absent).
// Inserted values are not expanded again.
std::string FillTemplate(std::string_view text, const TemplateData& data);

// The SDK's translation function.
std::string T(std::string_view id, const TemplateData& data = {});

// Binds T to a locale ("en_US", "fr_FR"; empty: English). Only English
// texts exist so far, so every locale answers in English. Called once at
// start-up, before any text is translated.
void BindLocale(std::string_view locale);
std::string BoundLocale();

}  // namespace qn::sdk::i18n

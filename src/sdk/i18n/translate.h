// The SDK's translation function: every text the SDK shows is written in
// English, and the English text is its message id. It starts in English and
// is rebound once at start-up, before any command runs, to the locale the
// host is configured with (Tfunc). Texts carry {{.Name}} placeholders that
// are filled from named values.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sdk/i18n/fill_template.h"
#include "sdk/i18n/translator.h"

namespace qn::sdk::i18n {

// The SDK's translation function.
std::string T(std::string_view id, const TemplateData& data = {});

// Makes `translator` the SDK's translation function.
void SetT(Translator translator);

// The translator for the first of `sources` that names a language of the
// SDK's catalogues ("fr_FR", "en_GB", "zh-TW"; a source may list several
// tags separated by ",", ";" or "."), else English. The chosen catalogue is
// read when the first text is asked for; should it not read, the texts stay
// English.
Translator Tfunc(const std::vector<std::string>& sources);

// The SDK's English translator; it reads no catalogue.
Translator EnglishTranslator();

}  // namespace qn::sdk::i18n

#include "sdk/i18n/translate.h"

#include "sdk/i18n/catalogue_locale.h"
#include "sdk/i18n/translation_store.h"

namespace qn::sdk::i18n {
namespace {

constexpr std::string_view kEnglish = "en_US";

SharedTranslator& Current() {
  // Built on first use, so T already answers in English before SetT is called.
  static SharedTranslator translator(EnglishTranslator());
  return translator;
}

}  // namespace

// The SDK's English catalogue holds every id with itself as the text (its
// consistency test guards that), so English reads no catalogue.
Translator EnglishTranslator() { return Translator::SourceLanguage(NormalizeTag(kEnglish), {}); }

Translator Tfunc(const std::vector<std::string>& sources) {
  for (const std::string& source : sources) {
    if (source.empty()) continue;
    if (source == kEnglish) break;
    if (auto match = MatchCatalogueLocale(source)) {
      if (match->tag == NormalizeTag(kEnglish)) return EnglishTranslator();
      // Read when a text is first asked for: most runs show none of the SDK's.
      return Translator(match->tag, SdkAssets(), match->asset);
    }
  }
  return EnglishTranslator();
}

void SetT(Translator translator) { Current().Set(std::move(translator)); }

std::string T(std::string_view id, const TemplateData& data) { return Current()(id, data); }

}  // namespace qn::sdk::i18n

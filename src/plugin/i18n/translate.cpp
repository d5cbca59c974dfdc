#include "plugin/i18n/translate.h"

#include <algorithm>

#include "client/api_client/messages.h"
#include "plugin/i18n/plugin_assets.h"
#include "sdk/config/configured_locale.h"
#include "sdk/i18n/catalogue_locale.h"
#include "sdk/i18n/translation_store.h"

namespace qn::plugin::i18n {
namespace {

constexpr std::string_view kEnglish = "en_US";

// The English catalogue's texts that are not their own ids; every other
// English text is its id (the catalogue consistency test holds the
// catalogue to this), so English reads no catalogue.
constexpr std::pair<std::string_view, std::string_view> kEnglishTexts[] = {
    {"VirtualConnectionID", "Virtual Connection ID"},
};

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string AssetName(std::string_view locale) {
  return "plugin/i18n/resources/" + std::string(locale) + ".all.json";
}

bool HasCatalogue(std::string_view locale) {
  const std::vector<std::string> names = PluginAssets().AssetNames();
  return std::find(names.begin(), names.end(), AssetName(locale)) != names.end();
}

// "de-DE" -> "de_de": the first "-" becomes "_", then lower case.
std::string normailizeLocale(std::string_view locale) {
  std::string out(locale);
  if (size_t dash = out.find('-'); dash != std::string::npos) out[dash] = '_';
  return Lower(out);
}

// The first supported locale whose first two characters are the language.
std::string defaultLocaleForLang(std::string_view language) {
  if (language.size() != 2) return "";
  for (std::string_view locale : SUPPORTED_LOCALES)
    if (locale.substr(0, 2) == language) return std::string(locale);
  return "";
}

// Reads the catalogue on first use; English reads none.
Translator loadLazily(std::string_view locale) {
  if (locale == kEnglish) return Translator::SourceLanguage(sdk::i18n::NormalizeTag(locale), kEnglishTexts);
  return Translator(sdk::i18n::NormalizeTag(locale), PluginAssets(), AssetName(locale));
}

Translator loadFromAsset(std::string_view locale) {
  Translator translator = loadLazily(locale);
  // The catalogue is embedded and known to exist; should it not read, T shows the English ids.
  (void)translator.Load();
  return translator;
}

sdk::i18n::SharedTranslator& Current() {
  static sdk::i18n::SharedTranslator translator(loadLazily(kEnglish));
  return translator;
}

}  // namespace

std::string SupportedLocale(std::string_view locale) {
  const std::string normalized = normailizeLocale(locale);
  for (std::string_view supported : SUPPORTED_LOCALES)
    if (Lower(supported) == normalized) return std::string(supported);
  if (normalized == "zh_cn" || normalized == "zh_sg") return "zh_Hans";
  if (normalized == "zh_hk" || normalized == "zh_tw") return "zh_Hant";
  return "";
}

Translator Init(const sdk::config::ReadWriter& repository, const Detector& detector) {
  return Init(repository.Locale(), detector);
}

Translator Init(std::string_view configured, const Detector& detector) {
  // A configured locale is used as it stands when a catalogue carries its
  // name; any other configured value ("fr-FR", "zh_CN", "pt_PT") chooses the
  // catalogue the SDK's texts come from, so the two never mix languages. A
  // value that names no catalogue falls through to detection, which always
  // ends in English.
  if (!configured.empty()) {
    if (HasCatalogue(configured)) return loadFromAsset(configured);
    if (auto match = sdk::i18n::MatchCatalogueLocale(configured); match && HasCatalogue(match->name))
      return loadFromAsset(match->name);
  }

  std::string locale = SupportedLocale(detector.DetectLocale());
  if (locale.empty()) locale = defaultLocaleForLang(Lower(detector.DetectLanguage()));
  if (locale.empty() || !HasCatalogue(locale)) locale = kEnglish;
  return loadFromAsset(locale);
}

void InitProcessTranslation(std::string_view configured_locale) {
  Translator translator = Init(configured_locale, SystemLocaleDetector());
  client::api_client::SetMessageTranslator(translator);
  plugin::i18n::SetT(std::move(translator));
}

void InitProcessTranslation() { InitProcessTranslation(sdk::config::ConfiguredLocale()); }

void SetT(Translator translator) { Current().Set(std::move(translator)); }

std::string T(std::string_view id, const TemplateData& data) { return Current()(id, data); }

const sdk::i18n::AssetStore& PluginAssets() {
  static const sdk::i18n::AssetStore store(PluginCatalogueFiles());
  return store;
}

}  // namespace qn::plugin::i18n

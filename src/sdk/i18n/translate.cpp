#include "sdk/i18n/translate.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "sdk/i18n/translation_store.h"

namespace qn::sdk::i18n {
namespace {

constexpr std::string_view kAssetSuffix = ".all.json";
constexpr std::string_view kEnglish = "en_US";

SharedTranslator& Current() {
  static SharedTranslator translator(EnglishTranslator());
  return translator;
}

// Normalised locale -> asset name, from the names the store holds.
std::map<std::string, std::string> SupportedLocales() {
  std::map<std::string, std::string> locales;
  for (const std::string& name : SdkAssets().AssetNames()) {
    std::string_view base = name;
    if (size_t slash = base.rfind('/'); slash != std::string_view::npos) base.remove_prefix(slash + 1);
    if (base.ends_with(kAssetSuffix)) base.remove_suffix(kAssetSuffix.size());
    locales.emplace(NormalizeTag(base), name);
  }
  return locales;
}

bool IsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// A tag names a language when it is a well-formed language tag: a language
// subtag of two, three or five to eight letters, then subtags of one to eight
// letters or digits.
bool NamesLanguage(std::string_view tag) {
  size_t part = 0;
  size_t start = 0;
  while (start <= tag.size()) {
    size_t end = std::min(tag.find('-', start), tag.size());
    std::string_view sub = tag.substr(start, end - start);
    if (sub.empty() || sub.size() > 8 || !std::all_of(sub.begin(), sub.end(), IsAlnum)) return false;
    if (part == 0 && (sub.size() == 4 || sub.size() == 1 ||
                      !std::all_of(sub.begin(), sub.end(), [](char c) { return c >= 'a' && c <= 'z'; })))
      return false;
    ++part;
    start = end + 1;
  }
  return part > 0;
}

std::vector<std::string> ParseTags(std::string_view source) {
  std::vector<std::string> tags;
  size_t start = 0;
  while (start <= source.size()) {
    size_t end = std::min(source.find_first_of(",;.", start), source.size());
    std::string tag = NormalizeTag(source.substr(start, end - start));
    if (NamesLanguage(tag)) tags.push_back(std::move(tag));
    start = end + 1;
  }
  return tags;
}

std::string ChineseScript(std::string tag) {
  if (tag == "zh-cn" || tag == "zh-sg") return "zh-hans";
  if (tag == "zh-hk" || tag == "zh-tw") return "zh-hant";
  return tag;
}

Translator Loaded(Translator translator) {
  if (Status loaded = translator.Load(); !loaded) {
    std::fprintf(stderr, "%s\n", loaded.error().Text().c_str());
    std::exit(1);
  }
  return translator;
}

}  // namespace

// The SDK's English catalogue holds every id with itself as the text (its
// consistency test guards that), so English reads no catalogue.
Translator EnglishTranslator() { return Translator::SourceLanguage(NormalizeTag(kEnglish), {}); }

Translator Tfunc(const std::vector<std::string>& sources) {
  std::map<std::string, std::string> supported;  // read from the store for the first source that needs it
  for (const std::string& source : sources) {
    if (source.empty()) continue;
    if (source == kEnglish) break;
    if (supported.empty()) supported = SupportedLocales();
    for (const std::string& parsed : ParseTags(source)) {
      const std::string tag = ChineseScript(parsed);
      for (const std::string& prefix : TagPrefixes(tag)) {  // longest first
        auto match = std::find_if(supported.begin(), supported.end(),
                                  [&](const auto& entry) { return entry.first.starts_with(prefix); });
        if (match == supported.end()) continue;
        if (match->first == NormalizeTag(kEnglish)) return EnglishTranslator();
        return Loaded(Translator(match->first, SdkAssets(), match->second));
      }
    }
  }
  return EnglishTranslator();
}

void SetT(Translator translator) { Current().Set(std::move(translator)); }

std::string T(std::string_view id, const TemplateData& data) { return Current()(id, data); }

}  // namespace qn::sdk::i18n

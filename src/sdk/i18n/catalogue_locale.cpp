#include "sdk/i18n/catalogue_locale.h"

#include <algorithm>
#include <vector>

#include "sdk/i18n/asset_store.h"
#include "sdk/i18n/translation_store.h"

namespace qn::sdk::i18n {
namespace {

constexpr std::string_view kAssetSuffix = ".all.json";

// The SDK's catalogues, in the byte order of their normalised tags.
std::vector<CatalogueLocale> Catalogues() {
  std::vector<CatalogueLocale> catalogues;
  for (const std::string& asset : SdkAssets().AssetNames()) {
    std::string_view base = asset;
    // "i18n/resources/fr_FR.all.json" is cut down to "fr_FR", which gives the tag "fr-fr".
    if (size_t slash = base.rfind('/'); slash != std::string_view::npos) base.remove_prefix(slash + 1);
    if (base.ends_with(kAssetSuffix)) base.remove_suffix(kAssetSuffix.size());
    catalogues.push_back({NormalizeTag(base), std::string(base), asset});
  }
  // AssetNames promises no order, and a short prefix may fit several catalogues; sorting makes the
  // choice the same each time.
  std::sort(catalogues.begin(), catalogues.end(), [](const auto& a, const auto& b) { return a.tag < b.tag; });
  return catalogues;
}

bool IsAlnum(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// A tag names a language when it is a well-formed language tag: a language
// subtag of two, three or five to eight letters, then subtags of one to eight
// letters or digits.
bool NamesLanguage(std::string_view tag) {
  size_t part = 0;
  size_t start = 0;
  // "<=" lets the loop see an empty last part, so that "fr-" and an empty tag are refused.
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
    // "fr_CA.UTF-8" yields "fr-ca" and then "utf-8", which is also well formed; "C" is dropped as
    // a single letter.
    size_t end = std::min(source.find_first_of(",;.", start), source.size());
    std::string tag = NormalizeTag(source.substr(start, end - start));
    if (NamesLanguage(tag)) tags.push_back(std::move(tag));
    start = end + 1;
  }
  return tags;
}

std::string ChineseScript(std::string tag) {
  // Without this step "zh-tw" would fall back to the prefix "zh" and could pick the catalogue of
  // the other script.
  if (tag == "zh-cn" || tag == "zh-sg") return "zh-hans";
  if (tag == "zh-hk" || tag == "zh-tw") return "zh-hant";
  return tag;
}

}  // namespace

std::optional<CatalogueLocale> MatchCatalogueLocale(std::string_view source) {
  const std::vector<std::string> tags = ParseTags(source);
  if (tags.empty()) return std::nullopt;
  // The embedded set never changes: it is listed once per process.
  static const std::vector<CatalogueLocale> catalogues = Catalogues();
  for (const std::string& parsed : tags) {
    const std::string tag = ChineseScript(parsed);
    for (const std::string& prefix : TagPrefixes(tag)) {  // longest first
      auto match = std::find_if(catalogues.begin(), catalogues.end(),
                                [&](const CatalogueLocale& catalogue) { return catalogue.tag.starts_with(prefix); });
      if (match != catalogues.end()) return *match;
    }
  }
  return std::nullopt;
}

}  // namespace qn::sdk::i18n

// Which of the SDK's catalogues a locale source names, by the rules the SDK's
// translation function follows: a source may list several tags separated by
// ",", ";" or "." ("_" and "-" alike, any letter case); zh-CN and zh-SG mean
// zh-Hans, zh-HK and zh-TW mean zh-Hant; each tag is tried from its longest
// prefix to its shortest, and the first prefix that begins a catalogue's
// locale chooses it. So fr_CA names fr_FR, pt_PT pt_BR, de-de de_DE and
// en_GB en_US; nl_NL names none.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qn::sdk::i18n {

struct CatalogueLocale {
  std::string tag;    // the catalogue's language tag: "fr-fr"
  std::string name;   // as the catalogue's file is named: "fr_FR"
  std::string asset;  // the catalogue's name in the SDK's store
};

// The catalogue `source` names; none when no tag of it matches one.
std::optional<CatalogueLocale> MatchCatalogueLocale(std::string_view source);

}  // namespace qn::sdk::i18n

// The message catalogues in resources/i18n: every locale of a set holds the
// ids of its English catalogue with a usable text, the build embeds exactly
// those files, and every id the code translates is in the English catalogue.
#include <utf8proc.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "plugin/i18n/plugin_assets.h"
#include "plugin/i18n/translate.h"
#include "plugin/metadata/catalogue.h"
#include "sdk/i18n/asset_store.h"
#include "sdk/i18n/translate.h"
#include "support/process.h"

namespace qn::plugin::i18n {
namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, std::string>>;

using qn::testing::ReadFile;
const fs::path kCatalogues = qn::testing::SourcePath("resources/i18n");

Entries Parse(const std::string& text) {
  Entries entries;
  for (const auto& entry : nlohmann::json::parse(text))
    entries.emplace_back(entry.at("id").get<std::string>(), entry.at("translation").get<std::string>());
  return entries;
}

// locale -> entries, for every file of the set.
std::map<std::string, Entries> ReadSet(const std::string& set) {
  std::map<std::string, Entries> locales;
  for (const auto& file : fs::directory_iterator(kCatalogues / set)) {
    std::string name = file.path().filename().string();
    if (!name.ends_with(".all.json")) continue;
    locales[name.substr(0, name.size() - 9)] = Parse(ReadFile(file.path()));
  }
  return locales;
}

std::set<std::string> Ids(const Entries& entries) {
  std::set<std::string> ids;
  for (const auto& [id, text] : entries) ids.insert(id);
  return ids;
}

std::multiset<std::string> Placeholders(const std::string& text) {
  static const std::regex placeholder(R"(\{\{\s*\.(\w+)\s*\}\})");
  std::multiset<std::string> names;
  for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it) names.insert((*it)[1]);
  return names;
}

bool ValidUtf8(const std::string& text) {
  const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  for (utf8proc_ssize_t at = 0, size = static_cast<utf8proc_ssize_t>(text.size()); at < size;) {
    utf8proc_int32_t code;
    utf8proc_ssize_t length = utf8proc_iterate(bytes + at, size - at, &code);
    if (length <= 0) return false;
    at += length;
  }
  return true;
}

// Words a user types or reads literally, kept as they are in every language.
const char* const kLiterals[] = {"[y/N]", "DEDICATED", "OFFERING_TYPE", "loa_accepted|loa_rejected", "classic|vpc",
                                 "attached|rejected", "true|false", "https_proxy"};

TEST(CatalogueConsistency, EveryLocaleMatchesTheEnglishCatalogue) {
  for (const std::string set : {"sdk", "plugin"}) {
    const auto locales = ReadSet(set);
    ASSERT_TRUE(locales.contains("en_US")) << set;
    const std::set<std::string> english = Ids(locales.at("en_US"));
    for (const auto& [id, text] : locales.at("en_US"))
      EXPECT_EQ(text, id == "VirtualConnectionID" ? "Virtual Connection ID" : id) << set << ": " << id;
    for (const auto& [locale, entries] : locales) {
      SCOPED_TRACE(set + "/" + locale);
      EXPECT_EQ(Ids(entries), english);
      for (const auto& [id, text] : entries) {
        EXPECT_FALSE(text.empty()) << id;
        EXPECT_TRUE(ValidUtf8(text)) << id;
        EXPECT_EQ(Placeholders(text), Placeholders(id)) << id << " -> " << text;
        for (const char* literal : kLiterals) {
          if (id.find(literal) != std::string::npos) {
            EXPECT_NE(text.find(literal), std::string::npos) << id << " -> " << text;
          }
        }
      }
    }
  }
}

// English reads no catalogue: its translators must answer every id exactly
// as their English catalogue would.
TEST(CatalogueConsistency, EnglishAnswersAsItsCatalogueWould) {
  const std::pair<std::string, sdk::i18n::Translator> sets[] = {
      {"sdk", sdk::i18n::EnglishTranslator()}, {"plugin", Init(std::string_view("en_US"), SystemLocaleDetector())}};
  for (const auto& [set, english] : sets) {
    const auto locales = ReadSet(set);
    for (const auto& [id, text] : locales.at("en_US")) {
      EXPECT_EQ(english(id), sdk::i18n::FillTemplate(text, {})) << set << ": " << id;
    }
    EXPECT_EQ(english("Not in any catalogue {{.X}}", {{"X", "1"}}), "Not in any catalogue 1") << set;
  }
}

TEST(CatalogueConsistency, TheBuildEmbedsEveryFile) {
  const std::pair<std::string, const sdk::i18n::AssetStore*> sets[] = {{"sdk", &sdk::i18n::SdkAssets()},
                                                                       {"plugin", &PluginAssets()}};
  for (const auto& [set, store] : sets) {
    const std::string folder = set == "sdk" ? "i18n/resources/" : "plugin/i18n/resources/";
    std::set<std::string> files;
    for (const auto& [locale, entries] : ReadSet(set)) {
      const std::string name = folder + locale + ".all.json";
      files.insert(name);
      auto embedded = store->Asset(name);
      ASSERT_TRUE(embedded) << embedded.error().Text();
      EXPECT_EQ(Parse(*embedded), entries) << name;
    }
    const auto names = store->AssetNames();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), files) << set;
  }
}

// The ids written as T("...") in the code under `folder`, adjacent literals joined.
std::set<std::string> TranslatedLiterals(const fs::path& folder) {
  static const std::regex call(R"re(\bT\(\s*((?:"(?:[^"\\\n]|\\.)*"\s*)+)[,)])re");
  static const std::regex literal(R"re("((?:[^"\\\n]|\\.)*)")re");
  std::set<std::string> ids;
  for (const auto& file : fs::recursive_directory_iterator(folder)) {
    if (!file.is_regular_file()) continue;
    const std::string code = ReadFile(file.path());
    for (std::sregex_iterator it(code.begin(), code.end(), call), end; it != end; ++it) {
      const std::string literals = (*it)[1];
      std::string id;
      for (std::sregex_iterator part(literals.begin(), literals.end(), literal); part != end; ++part) {
        const std::string raw = (*part)[1];
        for (size_t i = 0; i < raw.size(); ++i) {
          if (raw[i] != '\\' || i + 1 == raw.size()) {
            id += raw[i];
            continue;
          }
          const char escaped = raw[++i];
          id += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
        }
      }
      ids.insert(id);
    }
  }
  return ids;
}

TEST(CatalogueConsistency, EveryIdTheCodeTranslatesIsInTheEnglishCatalogue) {
  const fs::path src = qn::testing::SourcePath("src");
  const std::set<std::string> sdk = Ids(Parse(ReadFile(kCatalogues / "sdk" / "en_US.all.json")));
  const std::set<std::string> plugin = Ids(Parse(ReadFile(kCatalogues / "plugin" / "en_US.all.json")));
  for (const auto& id : TranslatedLiterals(src / "sdk")) EXPECT_TRUE(sdk.contains(id)) << "SDK: " << id;
  for (const auto& folder : {"plugin", "client"})
    for (const auto& id : TranslatedLiterals(src / folder)) EXPECT_TRUE(plugin.contains(id)) << folder << ": " << id;

  // The command catalogue translates the texts of its tables (English here).
  for (const auto& command : metadata::GetCLICommands()) {
    EXPECT_TRUE(plugin.contains(command.Description)) << command.Name;
    for (const auto& flag : command.Flags) EXPECT_TRUE(plugin.contains(flag.Usage)) << command.Name << " " << flag.Name;
  }
  for (const auto& ns : metadata::Namespaces()) EXPECT_TRUE(plugin.contains(ns.Description));
}

}  // namespace
}  // namespace qn::plugin::i18n

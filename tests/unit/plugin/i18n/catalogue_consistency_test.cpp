// The message catalogues in resources/i18n: every locale of a set holds the
// ids of its English catalogue with a usable text, the build embeds exactly
// those files, every id the code translates is in the English catalogue, and
// each language uses the terms its glossary (GLOSSARY.md) chooses.
#include <utf8proc.h>

#include <algorithm>
#include <cctype>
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

// The machine-readable blocks of GLOSSARY.md: "## <locale>: ..." headings,
// each followed by a fenced block marked "glossary" holding a JSON object.
// The block under "## All languages" is keyed "*".
std::map<std::string, nlohmann::json> GlossaryRules() {
  const std::string text = ReadFile(kCatalogues / "GLOSSARY.md");
  std::map<std::string, nlohmann::json> rules;
  std::string section;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line.starts_with("## ")) {
      section = line == "## All languages" ? "*" : line.substr(3, line.find(':') - 3);
    } else if (line == "```glossary") {
      const size_t close = text.find("\n```", at);
      if (close == std::string::npos) break;
      rules[section] = nlohmann::json::parse(text.substr(at, close - at));
      at = close + 4;
    }
  }
  return rules;
}

// The text with its {{.Name}} placeholders left out, ASCII letters in lower case.
std::string Comparable(const std::string& text) {
  static const std::regex placeholder(R"(\{\{\s*\.\w+\s*\}\})");
  std::string out = std::regex_replace(text, placeholder, "");
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Whether `text` holds `word` with no letter or digit right before it (and,
// for a whole word, right after it).
bool HasWord(const std::string& text, const std::string& word, bool whole) {
  auto alnum = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; };
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const size_t end = at + word.size();
    if ((at == 0 || !alnum(text[at - 1])) && (!whole || end == text.size() || !alnum(text[end]))) return true;
  }
  return false;
}

// A term applies to an id that has its English words at the start of a word
// (letter case ignored; an "exact" term: the whole word as written); the text
// then holds one of its chosen forms.
void ExpectFollows(const nlohmann::json& rules, const std::string& locale, const Entries& entries) {
  for (const auto& term : rules.value("terms", nlohmann::json::array())) {
    const bool exact = term.value("exact", false);
    const std::string en = term.at("en").get<std::string>();
    const auto& use = term.at("use");
    const auto forms = use.is_array() ? use.get<std::vector<std::string>>() : std::vector{use.get<std::string>()};
    const auto except = term.value("except", std::vector<std::string>{});
    for (const auto& [id, text] : entries) {
      const bool applies = exact ? HasWord(id, en, true) : HasWord(Comparable(id), Comparable(en), false);
      if (!applies || std::find(except.begin(), except.end(), id) != except.end()) continue;
      const bool used = std::any_of(forms.begin(), forms.end(), [&](const std::string& form) {
        return exact ? text.find(form) != std::string::npos
                     : Comparable(text).find(Comparable(form)) != std::string::npos;
      });
      EXPECT_TRUE(used) << locale << ": \"" << en << "\" is " << use.dump() << " in " << id << " -> " << text;
    }
  }
  for (const auto& avoid : rules.value("avoid", nlohmann::json::array())) {
    for (const auto& [id, text] : entries)
      EXPECT_EQ(text.find(avoid.get<std::string>()), std::string::npos)
          << locale << ": avoid \"" << avoid.get<std::string>() << "\" in " << id << " -> " << text;
  }
}

TEST(CatalogueConsistency, EachLanguageUsesItsGlossaryTerms) {
  const auto rules = GlossaryRules();
  ASSERT_TRUE(rules.contains("*"));
  const auto plugin = ReadSet("plugin");
  const auto sdk = ReadSet("sdk");
  for (const auto& [locale, entries] : plugin) {
    if (locale == "en_US") continue;
    Entries all = entries;
    all.insert(all.end(), sdk.at(locale).begin(), sdk.at(locale).end());
    ExpectFollows(rules.at("*"), locale, all);
    if (rules.contains(locale)) ExpectFollows(rules.at(locale), locale, all);
  }
  for (const auto& [section, block] : rules)
    EXPECT_TRUE(section == "*" || plugin.contains(section)) << "glossary section for no catalogue: " << section;
}

// Whether the {{.Name}} placeholder comes right after a colon (ASCII or
// full-width, blanks and no-break spaces between).
bool AfterColon(const std::string& text, const std::string& name) {
  const size_t at = text.find("{{." + name + "}}");
  if (at == std::string::npos) return false;
  std::string before = text.substr(0, at);
  while (before.ends_with(" ") || before.ends_with("\u00a0"))
    before.resize(before.size() - (before.ends_with(" ") ? 1 : 2));
  return before.ends_with(":") || before.ends_with("\uff1a");
}

bool StartsWithCapital(const std::string& text) {
  utf8proc_int32_t code = 0;
  if (utf8proc_iterate(reinterpret_cast<const utf8proc_uint8_t*>(text.data()),
                       static_cast<utf8proc_ssize_t>(text.size()), &code) <= 0)
    return false;
  return utf8proc_isupper(code);
}

// A prefix whose placeholder holds a whole message ("Incorrect Usage:
// {{.Error}}") ends as a sentence where the message starts with a capital
// or holds a colon of its own; only a language whose block says
// "capital after colon" keeps the colon.
TEST(CatalogueConsistency, JoinedTextsReadAsOneSentenceAfterAnother) {
  const auto rules = GlossaryRules();
  const auto joined = rules.at("*").value("joined", nlohmann::json::array());
  ASSERT_FALSE(joined.empty());
  const auto plugin = ReadSet("plugin");
  for (const auto& [locale, entries] : plugin) {
    if (locale == "en_US" || (rules.contains(locale) && rules.at(locale).value("capital after colon", false))) continue;
    const std::map<std::string, std::string> texts(entries.begin(), entries.end());
    for (const auto& rule : joined) {
      const std::string prefix = rule.at("prefix");
      ASSERT_TRUE(texts.contains(prefix)) << prefix;
      if (!AfterColon(texts.at(prefix), rule.at("placeholder"))) continue;
      for (const std::string part : rule.at("parts")) {
        ASSERT_TRUE(texts.contains(part)) << part;
        const std::string& text = texts.at(part);
        EXPECT_FALSE(StartsWithCapital(text) || text.find(':') != std::string::npos ||
                     text.find("\uff1a") != std::string::npos)
            << locale << ": " << texts.at(prefix) << " + " << text;
      }
    }
  }
}

// A language says "OK" and "FAILED" with the same words in the SDK's texts
// and the plugin's.
TEST(CatalogueConsistency, ResultWordsAreTheSameInBothSets) {
  const auto plugin = ReadSet("plugin");
  const auto sdk = ReadSet("sdk");
  auto text = [](const Entries& entries, const std::string& id) {
    for (const auto& [entry_id, entry_text] : entries)
      if (entry_id == id) return entry_text;
    return std::string();
  };
  for (const auto& [locale, entries] : plugin) {
    EXPECT_EQ(text(entries, "FAILED"), text(sdk.at(locale), "FAILED")) << locale;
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
      // Ordered by id, the entries of one id in file order.
      Entries sorted = entries;
      std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
      EXPECT_EQ(Parse(*embedded), sorted) << name;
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
    EXPECT_TRUE(plugin.contains(command.DescriptionText())) << command.Name;
    for (const auto& flag : command.Flags)
      EXPECT_TRUE(plugin.contains(flag.UsageText())) << command.Name << " " << flag.Name;
  }
  for (const auto& ns : metadata::Namespaces()) EXPECT_TRUE(plugin.contains(ns.Description));
}

}  // namespace
}  // namespace qn::plugin::i18n

// The translation store, template filling and the embedded catalogue store.

#include <gtest/gtest.h>

#include "support/deflated.h"
#include "sdk/i18n/asset_store.h"
#include "sdk/i18n/translate.h"
#include "sdk/i18n/translation_store.h"

namespace qn::sdk::i18n {
namespace {

// Only a name with a leading dot inside closed double braces is a placeholder; other text,
// including other brace forms, is copied unchanged. Inserted values are not scanned again, so a
// value that looks like a placeholder cannot pull in further data.
TEST(FillTemplate, Cases) {
  // clang-format off
  struct Case {
    const char* name;
    const char* text;
    TemplateData data;
    const char* want;
  } cases[] = {
      {"both values inserted", "Listing Gateways under account {{.AccountName}} as user {{.Username}}...",
       {{"AccountName", "Acme"}, {"Username", "dev@example.com"}},
       "Listing Gateways under account Acme as user dev@example.com..."},
      {"a name without a value", "Gateway {{.GatewayID}} is deleted.", {}, "Gateway <no value> is deleted."},
      {"no placeholder: % is nothing special", "100% done %s %d", {{"X", "y"}}, "100% done %s %d"},
      {"a value is not expanded again", "Enter '{{.CmdHelp}}' now", {{"CmdHelp", "{{.Name}} help"}},
       "Enter '{{.Name}} help' now"},
      {"blanks inside the braces", "a {{ .X }} b", {{"X", "1"}}, "a 1 b"},
      {"an action that is no placeholder stays", "a {{range .}} b", {}, "a {{range .}} b"},
      {"an unclosed placeholder stays", "a {{.X b", {{"X", "1"}}, "a {{.X b"},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(FillTemplate(c.text, c.data), c.want) << c.name;
}

TEST(TranslationStore, RegistersPrefixesAndReplacesUnlessEmpty) {
  TranslationStore store;
  // Adding under "de-de" also fills the shorter prefix "de", which is why "de" answers below
  // without a catalogue of its own.
  store.Add("de-de", {{"Name", "Name (1)"}, {"Type", "Typ"}, {"Status", "Status (1)"}, {"Only", ""}});
  // Entries are applied in order: Status becomes "Zustand", and the empty text after it leaves
  // that in place.
  store.Add("de-de", {{"Name", "Bezeichnung"}, {"Type", ""}, {"Status", "Zustand"}, {"Status", ""}});
  EXPECT_EQ(store.Find("de-de", "Name"), "Bezeichnung");  // a later text replaces
  EXPECT_EQ(store.Find("de-de", "Type"), "Typ");          // unless it is empty
  EXPECT_EQ(store.Find("de-de", "Status"), "Zustand");    // also within one catalogue
  EXPECT_EQ(store.Find("de", "Type"), "Typ");             // the shorter prefix answers too
  // Find does not shorten the tag it is asked for. "de" knows Type at this point, yet "de-at"
  // finds nothing until something is added under it.
  EXPECT_EQ(store.Find("de-at", "Type"), std::nullopt);
  store.Add("de-at", {{"Type", "Art"}});  // reaches "de", but never "de-de"
  // The entry for "de" is shared by the regional tags, so the latest non-empty text wins,
  // whichever region it came from.
  EXPECT_EQ(store.Find("de", "Type"), "Art");
  EXPECT_EQ(store.Find("de-de", "Type"), "Typ");
  EXPECT_EQ(store.Find("de-de", "Other"), std::nullopt);
  // An empty text is kept when nothing better was ever added, so a known id without a translation
  // differs from an unknown one, which gives nullopt.
  EXPECT_EQ(store.Find("de-de", "Only"), "");  // T then shows the id
  // The order runs from the most specific tag to the bare language.
  EXPECT_EQ(TagPrefixes("zh-hant-tw"), (std::vector<std::string>{"zh-hant-tw", "zh-hant", "zh"}));
  EXPECT_EQ(NormalizeTag("zh_Hans"), "zh-hans");
}

TEST(ParseCatalogue, ReadsEntriesAndRejectsOtherShapes) {
  // The second id holds a real line break and real quotes, so the escapes in both texts must be
  // decoded and not kept as written; likewise "\/" and "/" must give the same slash.
  const Messages want{{"OK", "Gut"}, {"A\n\"b\"", ""}, {"\u00e9", "\xc3\xa9/"}};
  for (const char* json : {
           // the compact form the build embeds
           R"([{"id":"OK","translation":"Gut"},{"id":"A\n\"b\"","translation":""},{"id":"\u00e9","translation":"é\/"}])",
           // as written in the repository, and with members in another order
           "[\n  {\n    \"id\": \"OK\",\n    \"translation\": \"Gut\"\n  },\n"
           R"({"translation":"","id":"A\n\"b\""},{"id":"\u00e9","translation":"é/"}])",
       }) {
    auto read = ParseCatalogue(json);
    ASSERT_TRUE(read) << json << ": " << read.error().Text();
    EXPECT_EQ(*read, want) << json;
  }
  EXPECT_EQ(ParseCatalogue("[]").value(), Messages{});
  // These are either broken syntax, such as a trailing comma or text after the array, or valid
  // JSON of the wrong shape, such as an entry without an id or with a number for one.
  for (const char* bad : {"{}", "[1]", R"([{"translation":"x"}])", R"([{"id":1,"translation":"x"}])", "[{",
                          R"([{"id":"a","translation":"b"}] x)", R"([{"id":"a","translation":"b"},])"})
    EXPECT_FALSE(ParseCatalogue(bad)) << bad;
}


TEST(AssetStore, AnswersByNameAndNamesItsFailures) {
  const std::string big(100000, 'x');  // larger than any first guess of the buffer
  const std::string packed = qn::testing::Deflated("[]", 31), packed_big = qn::testing::Deflated(big, 31);
  // Half of the stream still starts with a valid header, so the fault shows only while unpacking;
  // it must become an error and not a shortened text.
  const std::string truncated = packed_big.substr(0, packed_big.size() / 2);
  // The pointer refers to the string's own buffer, so the packed strings must stay alive and
  // unchanged while the store reads them.
  const auto bytes = [](const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); };
  const EmbeddedFile files[] = {{"set/a.json", bytes(packed), packed.size()},
                                {"set/big.json", bytes(packed_big), packed_big.size()},
                                {"set/cut.json", bytes(truncated), truncated.size()}};
  AssetStore store(files);
  EXPECT_EQ(store.Asset("set/a.json").value(), "[]");
  // A backslash in the requested name finds the entry stored with a slash.
  EXPECT_EQ(store.Asset("set\\a.json").value(), "[]");
  EXPECT_EQ(store.Asset("set/big.json").value(), big);
  // The message quotes the name as the caller wrote it, with its backslash.
  EXPECT_EQ(store.Asset("set\\missing.json").error().Text(), "Asset set\\missing.json not found");
  EXPECT_EQ(store.Asset("set/cut.json").error().Text(),
            "Asset set/cut.json can't read by error: Read \"set/cut.json\": gzip: unexpected EOF");
  // Listing does not depend on the content: set/cut.json is named although it cannot be unpacked.
  EXPECT_EQ(store.AssetNames(), (std::vector<std::string>{"set/a.json", "set/big.json", "set/cut.json"}));
}

TEST(Translator, LooksUpTheBoundLanguageAndFallsBackToTheId) {
  const std::string catalogue = qn::testing::Deflated(R"([{"id":"Hello {{.Name}}","translation":"Bonjour {{.Name}}"},
                                         {"id":"Empty","translation":""}])",
                                                      31);
  const EmbeddedFile files[] = {{"t/xx_YY.all.json", reinterpret_cast<const unsigned char*>(catalogue.data()),
                                 catalogue.size()}};
  AssetStore store(files);
  Translator french("xx-yy", store, "t/xx_YY.all.json");
  // The id is looked up with its placeholder still in it, and the values are filled into the
  // translation afterwards.
  EXPECT_EQ(french("Hello {{.Name}}", {{"Name", "{{.Name}}"}}), "Bonjour {{.Name}}");
  EXPECT_EQ(french("Not in any catalogue"), "Not in any catalogue");
  EXPECT_EQ(french("Empty"), "Empty");  // an empty result gives the id
  // A missing catalogue does not fail the construction; Load reports it, and calls go on working
  // with the ids.
  Translator broken("xx-zz", store, "t/missing.all.json");
  EXPECT_EQ(broken.Load().error().Text(), "Could not load asset 't/missing.all.json': Asset t/missing.all.json not found");
  // The id then serves as the template itself, so its placeholder is still filled.
  EXPECT_EQ(broken("Hello {{.Name}}", {{"Name", "Ann"}}), "Hello Ann");
}

}  // namespace
}  // namespace qn::sdk::i18n

/*
 * Feeds LocaleMember a table of raw JSON texts. It must return the string held by Locale in the
 * top-level object, and an empty string when the member is nested, is not a string, or sits in
 * text that does not parse.
 */
#include "sdk/config/configured_locale.h"

#include <gtest/gtest.h>

namespace qn::sdk::config {
namespace {

TEST(ConfiguredLocale, OnlyTheOutermostStringLocaleCounts) {
  struct Case {
    const char* content;
    const char* want;
  } const cases[] = {
      {R"({"Region": "us-east", "Locale": "ja_JP", "Trace": ""})", "ja_JP"},
      {R"({"Locale": "de_DE", "Locale": "fr_FR"})", "fr_FR"},  // the last of repeated members
      {R"({"Locale": "de_DE", "Locale": null})", ""},
      {R"({"Account": {"Locale": "ko_KR"}, "PluginRepos": [{"Locale": "it_IT"}]})", ""},
      {R"({"Account": {"Name": "a"}, "Locale": "pt_BR"})", "pt_BR"},
      {R"({"Locale": 7})", ""},
      {R"({"Locale": ["ja_JP"]})", ""},
      {R"(["Locale", "ja_JP"])", ""},
      {R"({"Locale": "ja_JP",)", ""},  // not JSON
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(LocaleMember(c.content), c.want) << c.content;
}

}  // namespace
}  // namespace qn::sdk::config

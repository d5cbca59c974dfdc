// Which language each translation function speaks, for a configured and a
// system locale; and how the system locale is read on this platform.
#include <optional>

#include <gtest/gtest.h>

#include "plugin/i18n/plugin_assets.h"
#include "plugin/i18n/translate.h"
#include "sdk/config/disk_persistor.h"
#include "sdk/i18n/translate.h"
#include "sdk/i18n/translation_store.h"
#include "support/process.h"
#include "support/scoped_env.h"

namespace qn::plugin::i18n {
namespace {

class FixedDetector : public Detector {
 public:
  explicit FixedDetector(std::string locale) : locale_(std::move(locale)) {}
  std::string DetectLocale() const override { return locale_; }
  std::string DetectLanguage() const override { return locale_.substr(0, locale_.find_first_of("-_")); }

 private:
  std::string locale_;
};

bool Embedded(const sdk::i18n::AssetStore& store, const std::string& name) {
  for (const auto& embedded : store.AssetNames())
    if (embedded == name) return true;
  return false;
}

TEST(Locale, ConfiguredAndSystemLocaleChooseTheLanguages) {
  // clang-format off
  struct Case {
    const char* configured;
    const char* system;
    const char* plugin;  // the plugin's language
    const char* sdk;     // the SDK's language (it follows only the configured locale)
  } cases[] = {
      {"", "de-DE", "de_DE", "en_US"},
      {"", "ja-JP", "ja_JP", "en_US"},
      {"", "zh-TW", "zh_Hant", "en_US"},
      {"", "zh-CN", "zh_Hans", "en_US"},
      {"", "pt-PT", "pt_BR", "en_US"},   // no pt_PT: the language pt selects pt_BR
      {"", "nl-NL", "en_US", "en_US"},   // no Dutch: English
      {"", "", "en_US", "en_US"},        // nothing detected
      {"fr_FR", "de-DE", "fr_FR", "fr_FR"},
      {"ko_KR", "", "ko_KR", "ko_KR"},
      {"zh_Hant", "ja-JP", "zh_Hant", "zh_Hant"},
      // A configured locale written otherwise than a catalogue's name maps
      // onto the catalogue the SDK chooses for it, so the two never mix.
      {"fr-FR", "de-DE", "fr_FR", "fr_FR"},
      {"de_de", "", "de_DE", "de_DE"},
      {"zh_CN", "ja-JP", "zh_Hans", "zh_Hans"},
      {"zh_TW", "", "zh_Hant", "zh_Hant"},
      {"fr_CA", "", "fr_FR", "fr_FR"},
      {"pt_PT", "", "pt_BR", "pt_BR"},
      {"en_GB", "it-IT", "en_US", "en_US"},
      {"de_DE.UTF-8", "", "de_DE", "de_DE"},
      // One that names no catalogue goes on with detection.
      {"nl_NL", "es-ES", "es_ES", "en_US"},
      {"C", "ko-KR", "ko_KR", "en_US"},
  };
  // clang-format on
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.configured) + " / " + c.system);
    // A catalogue missing from the build would make the language fall back
    // to English unseen.
    ASSERT_TRUE(Embedded(PluginAssets(), "plugin/i18n/resources/" + std::string(c.plugin) + ".all.json"));
    ASSERT_TRUE(Embedded(sdk::i18n::SdkAssets(), "i18n/resources/" + std::string(c.sdk) + ".all.json"));
    testing::TempDir dir;
    auto repository = sdk::config::NewCoreConfigFromPersistor(
        std::make_shared<sdk::config::DiskPersistor>(dir / ".cf/config.json"),
        std::make_shared<sdk::config::DiskPersistor>(dir / "config.json"), nullptr);
    if (*c.configured) repository->SetLocale(c.configured);
    EXPECT_EQ(Init(*repository, FixedDetector(c.system)).Tag(), sdk::i18n::NormalizeTag(c.plugin));
    EXPECT_EQ(sdk::i18n::Tfunc({c.configured}).Tag(), sdk::i18n::NormalizeTag(c.sdk));
  }
}

TEST(Locale, SupportedLocaleOfADetectedLocale) {
  struct Case {
    const char* detected;
    const char* want;
  } cases[] = {{"de-DE", "de_DE"}, {"DE_de", "de_DE"}, {"zh-Hans", "zh_Hans"}, {"zh-sg", "zh_Hans"},
               {"zh-HK", "zh_Hant"}, {"de-DE-x", ""},    {"pt-PT", ""},          {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(SupportedLocale(c.detected), c.want) << c.detected;
}

TEST(SystemLocaleDetector, ReadsTheFirstSetVariableWithoutEncodingAndModifier) {
  struct Case {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    const char* locale;
    const char* language;
  } cases[] = {
      {nullptr, nullptr, "de_DE.UTF-8", "de_DE", "de"},
      {nullptr, nullptr, "fr_FR@euro", "fr_FR", "fr"},
      {nullptr, nullptr, "ca_ES.UTF-8@valencia", "ca_ES", "ca"},
      {"", "ja_JP.eucJP", "de_DE", "ja_JP", "ja"},  // an empty variable counts as unset
      {"zh_TW.UTF-8", "ja_JP", "de_DE", "zh_TW", "zh"},
      {nullptr, nullptr, "C.UTF-8", "", ""},
      {"POSIX", nullptr, "de_DE", "", ""},  // C and POSIX name no language: nothing further is read
      {nullptr, nullptr, nullptr, "", ""},
  };
  for (const auto& c : cases) {
    auto value = [](const char* text) { return text ? std::optional<std::string>(text) : std::nullopt; };
    testing::ScopedEnv env{{"LC_ALL", value(c.lc_all)}, {"LC_MESSAGES", value(c.lc_messages)}, {"LANG", value(c.lang)}};
    SystemLocaleDetector detector;
    EXPECT_EQ(detector.DetectLocale(), c.locale) << c.locale;
    EXPECT_EQ(detector.DetectLanguage(), c.language) << c.locale;
  }
}

}  // namespace
}  // namespace qn::plugin::i18n

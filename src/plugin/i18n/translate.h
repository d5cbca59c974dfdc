// The plugin's translation function: every text the plugin shows is written
// in English and passed through T; the English text is the message id and
// its {{.Name}} placeholders are filled from `data`.
//
// The function is chosen once, during program initialisation, before the
// command catalogue is built: the locale the host is configured with, mapped
// onto a catalogue as the SDK maps it ("zh_CN" -> zh_Hans, "fr_CA" ->
// fr_FR), else the operating system's locale mapped onto the supported ones,
// else English. Until then T answers in English.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "plugin/i18n/detector.h"
#include "sdk/config/core_config.h"
#include "sdk/i18n/translate.h"

namespace qn::plugin::i18n {

using TemplateData = sdk::i18n::TemplateData;
using Translator = sdk::i18n::Translator;

inline constexpr std::array<std::string_view, 10> SUPPORTED_LOCALES = {
    "de_DE", "en_US", "es_ES", "fr_FR", "it_IT", "ja_JP", "ko_KR", "pt_BR", "zh_Hans", "zh_Hant"};

std::string T(std::string_view id, const TemplateData& data = {});

// Makes `translator` the plugin's translation function.
void SetT(Translator translator);

// The translator for the configured locale of `repository`, else the
// detected one; loads its catalogue.
Translator Init(const sdk::config::ReadWriter& repository, const Detector& detector);
Translator Init(std::string_view configured_locale, const Detector& detector);

// Program initialisation: Init over the configured locale and the system
// locale, installed as T and as the API client's translation function.
void InitProcessTranslation(std::string_view configured_locale);
// The same over the locale of the host's configuration file alone (an
// absent or unreadable file configures none and is not created): for
// metadata mode, which reads the configuration nowhere else.
void InitProcessTranslation();

// The supported locale that a detected locale names ("de-DE" -> "de_DE",
// "zh-TW" -> "zh_Hant"); empty when none.
std::string SupportedLocale(std::string_view locale);

}  // namespace qn::plugin::i18n

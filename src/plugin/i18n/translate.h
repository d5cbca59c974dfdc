// The plugin's translation function: every text the plugin shows is written
// in English and passed through T; the English text is the message id and
// its {{.Name}} placeholders are filled from `data`.
#pragma once

#include <string>
#include <string_view>

#include "sdk/i18n/translate.h"

namespace qn::plugin::i18n {

using TemplateData = sdk::i18n::TemplateData;

std::string T(std::string_view id, const TemplateData& data = {});

}  // namespace qn::plugin::i18n

// The values of the progress line every service command prints before its
// main request: "... under account {{.AccountName}} as user {{.Username}}...".
#pragma once

#include <string_view>

#include "sdk/i18n/translate.h"
#include "sdk/plugin/plugin_context.h"

namespace qn::plugin::utils {

// AccountName and Username in the entity colour, plus `more` (the command's
// identifiers, already coloured by the caller where they should be).
sdk::i18n::TemplateData ProgressData(const sdk::plugin::PluginContext& context, sdk::i18n::TemplateData more = {});

// A value in the entity colour, as progress lines show identifiers.
std::string Entity(std::string_view value);

}  // namespace qn::plugin::utils

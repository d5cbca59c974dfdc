// The texts the API client shows a user (connection hints, certificate and
// login failures, unexpected replies) are translated with the plugin's
// translation function, which program initialisation hands over here. Until
// then they are English.
#pragma once

#include <string>
#include <string_view>

#include "sdk/i18n/translator.h"

namespace qn::client::api_client {

void SetMessageTranslator(sdk::i18n::Translator translator);

std::string T(std::string_view id, const sdk::i18n::TemplateData& data = {});

}  // namespace qn::client::api_client

/*
 * Keeps one translator for the whole process, which SetMessageTranslator replaces and T reads on
 * each call, so texts follow the latest one set.
 */
#include "client/api_client/messages.h"

namespace qn::client::api_client {
namespace {

// A function-local static is built on first use, so callers do not depend on the order of static
// initialisation across files.
sdk::i18n::SharedTranslator& Current() {
  static sdk::i18n::SharedTranslator translator;
  return translator;
}

}  // namespace

void SetMessageTranslator(sdk::i18n::Translator translator) { Current().Set(std::move(translator)); }

std::string T(std::string_view id, const sdk::i18n::TemplateData& data) { return Current()(id, data); }

}  // namespace qn::client::api_client

#include "plugin/utils/progress.h"

#include "sdk/terminal/color.h"

namespace qn::plugin::utils {

sdk::i18n::TemplateData ProgressData(const sdk::plugin::PluginContext& context, sdk::i18n::TemplateData more) {
  more.insert_or_assign("AccountName", Entity(context.CurrentAccount().Name));
  more.insert_or_assign("Username", Entity(context.UserEmail()));
  return more;
}

std::string Entity(std::string_view value) { return sdk::terminal::EntityNameColor(value); }

}  // namespace qn::plugin::utils

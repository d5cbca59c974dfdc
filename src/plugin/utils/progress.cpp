#include "plugin/utils/progress.h"

#include "sdk/terminal/color.h"
#include "sdk/terminal/control_escapes.h"

namespace qn::plugin::utils {

sdk::i18n::TemplateData ProgressData(const sdk::plugin::PluginContext& context, sdk::i18n::TemplateData more) {
  // Names from the host's session are text from outside: shown, never obeyed.
  more.insert_or_assign("AccountName", Entity(sdk::terminal::EscapeControls(context.CurrentAccount().Name)));
  more.insert_or_assign("Username", Entity(sdk::terminal::EscapeControls(context.UserEmail())));
  return more;
}

std::string Entity(std::string_view value) { return sdk::terminal::EntityNameColor(value); }

}  // namespace qn::plugin::utils

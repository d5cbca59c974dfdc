#include "plugin/errors/fail_with_error.h"

#include "plugin/i18n/translate.h"
#include "sdk/cli/command.h"
#include "sdk/terminal/color.h"
#include "sdk/trace/printer.h"

namespace qn::plugin::errors {

using i18n::T;

sdk::Error FailWithError(std::string_view message, sdk::terminal::UI& ui) {
  sdk::trace::Logger().Println(T("Failing with error: ") + " " + std::string(message));
  ui.Say(sdk::terminal::FailureColor(T("FAILED")));
  ui.Say(std::string(message) + "\n");
  return sdk::cli::ExitError(1, "");
}

}  // namespace qn::plugin::errors

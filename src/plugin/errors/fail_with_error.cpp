/*
 * Masks the message once, then sends that same copy to the trace and the UI.
 */
#include "plugin/errors/fail_with_error.h"

#include "plugin/i18n/translate.h"
#include "sdk/cli/command.h"
#include "sdk/terminal/color.h"
#include "sdk/trace/printer.h"
#include "sdk/trace/sanitize.h"

namespace qn::plugin::errors {

using i18n::T;

sdk::Error FailWithError(std::string_view message, sdk::terminal::UI& ui) {
  // An error reply may echo a request, credentials included.
  std::string masked = sdk::trace::Sanitize(message);
  sdk::trace::Logger().Println(T("Failing with error: ") + " " + masked);
  ui.Say(sdk::terminal::FailureColor(T("FAILED")));
  ui.Say(masked + "\n");
  // The text has already been shown, so the error carries only the status.
  return sdk::cli::ExitError(1, "");
}

}  // namespace qn::plugin::errors

#include "plugin/utils/fail_got_error.h"

#include "plugin/errors/fail_with_error.h"
#include "plugin/i18n/translate.h"
#include "sdk/http/transport_error.h"
#include "sdk/terminal/control_escapes.h"

namespace qn::plugin::utils {

sdk::Error FailGotError(const sdk::Error& error, sdk::terminal::UI& ui) {
  // The text may quote the service's reply: its control characters are
  // shown, never sent to the terminal.
  std::string message = sdk::terminal::EscapeControls(error.Text(), sdk::terminal::LineBreaks::kKeep);
  if (sdk::http::IsTimeout(error)) message = i18n::T("Timed out trying to connect to Zefra Cloud QN services.");
  return errors::FailWithError(message, ui);
}

}  // namespace qn::plugin::utils

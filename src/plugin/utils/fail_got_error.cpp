#include "plugin/utils/fail_got_error.h"

#include "plugin/errors/fail_with_error.h"
#include "plugin/i18n/translate.h"
#include "sdk/http/transport_error.h"

namespace qn::plugin::utils {

sdk::Error FailGotError(const sdk::Error& error, sdk::terminal::UI& ui) {
  std::string message = error.Text();
  if (sdk::http::IsTimeout(error)) message = i18n::T("Timed out trying to connect to Zefra Cloud QN services.");
  return errors::FailWithError(message, ui);
}

}  // namespace qn::plugin::utils

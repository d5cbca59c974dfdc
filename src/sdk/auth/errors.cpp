/*
 * Builds the message text for the identity errors, passing server-supplied descriptions through
 * trace::Sanitize before they join the translated wording. The status and error codes go in as
 * they are.
 */
#include "sdk/auth/errors.h"

#include "sdk/i18n/translate.h"
#include "sdk/trace/sanitize.h"

namespace qn::sdk::auth {

using i18n::T;

std::string InvalidTokenError::Text() const { return T("Invalid token: ") + trace::Sanitize(Description); }

std::string InvalidGrantTypeError::Text() const { return T("Invalid grant type: ") + trace::Sanitize(Description); }

// The {{.Name}} placeholders pair with the map keys by name, so a translated template can reorder
// them but must keep their spelling.
std::string ServerError::Text() const {
  return T("Remote server error. Status code: {{.StatusCode}}, error code: {{.ErrorCode}}, message: {{.Message}}",
           {{"StatusCode", std::to_string(StatusCode)}, {"ErrorCode", ErrorCode}, {"Message", trace::Sanitize(Description)}});
}

std::string ExternalAuthenticationError::Text() const {
  return T("External authentication failed. Error code: {{.ErrorCode}}, message: {{.Message}}",
           {{"ErrorCode", ErrorCode}, {"Message", trace::Sanitize(ErrorMessage)}});
}

}  // namespace qn::sdk::auth

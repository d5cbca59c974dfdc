/*
 * Turns the identity services' failures into translated text at the moment Text() is called, so
 * the fields keep the values they were built with. The service's free-text message goes through
 * Quoted in each of them.
 */
#include "sdk/auth/errors.h"

#include "sdk/i18n/translate.h"
#include "sdk/text/failure_value.h"
#include "sdk/trace/sanitize.h"

namespace qn::sdk::auth {

using i18n::T;

namespace {
// The identity service's own words, masked, cut and kept off the left margin.
std::string Quoted(std::string_view text) { return text::QuotedLines(trace::Sanitize(text)); }
}  // namespace

// Only the prefix is looked up for translation; the service's words are joined on afterwards and
// so are no part of the message key.
std::string InvalidTokenError::Text() const { return T("Invalid token: ") + Quoted(Description); }

std::string InvalidGrantTypeError::Text() const { return T("Invalid grant type: ") + Quoted(Description); }

std::string ServerError::Text() const {
  return T("Remote server error. Status code: {{.StatusCode}}, error code: {{.ErrorCode}}, message: {{.Message}}",
           {{"StatusCode", std::to_string(StatusCode)}, {"ErrorCode", ErrorCode}, {"Message", Quoted(Description)}});
}

std::string ExternalAuthenticationError::Text() const {
  return T("External authentication failed. Error code: {{.ErrorCode}}, message: {{.Message}}",
           {{"ErrorCode", ErrorCode}, {"Message", Quoted(ErrorMessage)}});
}

}  // namespace qn::sdk::auth

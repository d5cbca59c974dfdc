// The report of a failed service call.
#pragma once

#include "sdk/error.h"
#include "sdk/terminal/ui.h"

namespace qn::plugin::utils {

// FailWithError with the error's text, except that the HTTP client's time-out
// ("context deadline exceeded", exactly) is reported as a sentence a user
// understands. Returns the exit error (status 1).
sdk::Error FailGotError(const sdk::Error& error, sdk::terminal::UI& ui);

}  // namespace qn::plugin::utils

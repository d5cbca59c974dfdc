// The report of a failed service call.
#pragma once

#include "sdk/error.h"
#include "sdk/terminal/ui.h"

namespace qn::plugin::utils {

// FailWithError with the error's text, except that a failed exchange whose
// time limit ran out (recognised by its kind, whatever its text) is reported
// as a sentence a user understands. Returns the exit error (status 1).
sdk::Error FailGotError(const sdk::Error& error, sdk::terminal::UI& ui);

}  // namespace qn::plugin::utils

// The one way a command reports a failure: "FAILED" and the message on the
// output stream, the message in the trace, and exit status 1. Credentials in
// the message are masked in both places.
#pragma once

#include <string_view>

#include "sdk/error.h"
#include "sdk/terminal/ui.h"

namespace qn::plugin::errors {

// Prints the report and returns the exit error (status 1, empty message)
// that ends the process.
sdk::Error FailWithError(std::string_view message, sdk::terminal::UI& ui);

}  // namespace qn::plugin::errors

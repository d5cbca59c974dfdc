// The lines that follow a failure on the error stream and say what the user
// probably meant or can do instead: the document folder flags, a gateway in
// the wrong state for a document, a delete question that got no answer.
// Each is empty when it has nothing to add.
#pragma once

#include <string>
#include <string_view>

#include "sdk/error.h"

namespace qn::plugin::utils {

// `failure` (an exit error already reported) with `hint` as the line its
// exit writes to the error stream; `failure` unchanged when the hint is empty.
sdk::Error WithHint(const sdk::Error& failure, const std::string& hint);

// After a download target could not be opened: when `folder` names an
// existing file, that "--file" takes a folder into which `file_name` is written.
std::string FileFlagHint(const std::string& folder, std::string_view file_name);

// After the document to upload could not be opened: when it does not exist,
// that "-i" takes the folder holding `file_name`, and the path looked for.
std::string InputFlagHint(const std::string& folder, std::string_view file_name);

// After a document was refused in the gateway's present state: that state
// (as the service gave it, lower-cased).
std::string GatewayStateHint(const std::string& state);

// A delete question's failure: its text, and when no answer could be read at
// all, a line saying that -f deletes without asking.
std::string ConfirmFailureText(const sdk::Error& error);

}  // namespace qn::plugin::utils

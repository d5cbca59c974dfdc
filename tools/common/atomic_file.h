// Whole-file writes that never leave a half-written file behind: the content
// goes to a temporary file beside the target, is flushed to disk, and is then
// renamed over the target.
#pragma once

#include <string>
#include <string_view>
#include <sys/types.h>

#include "sdk/error.h"

namespace qn::tools {

// Writes `content` to `path` atomically with permission `mode`. Missing
// parent folders are created with `folder_mode`.
sdk::Status WriteFileAtomically(const std::string& path, std::string_view content, mode_t mode = 0600,
                                mode_t folder_mode = 0700);

// Reads a whole file; fails with the system's error text.
sdk::Result<std::string> ReadWholeFile(const std::string& path);

}  // namespace qn::tools

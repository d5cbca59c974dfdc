// The ready-made usage errors of the service commands: one flag out of
// several is required, or several required flags are missing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "plugin/errors/invalid_usage_error.h"
#include "sdk/cli/command.h"
#include "sdk/error.h"

namespace qn::plugin::utils {

// The flag names as a message shows them: '--a', '--b'.
std::string QuotedFlagList(const std::vector<std::string>& names);

// "One of these flags is required: '--a', '--b'", names in the order given.
errors::InvalidUsageError NewAtLeastOneFlagsError(const std::string& flag1, const std::string& flag2,
                                                  const std::vector<std::string>& more = {});

// "Options '--a', '--b' are missing."
errors::InvalidUsageError NewMissingMultipleFlagsError(const std::vector<std::string>& flags);

// Nothing when the command got exactly one positional argument; otherwise
// the usage error "NAME is required.", `name` as the usage line writes it.
sdk::Status RequireArguments(const sdk::cli::Invocation& invocation, std::string_view name);

// Nothing when the command got exactly two positional arguments; otherwise
// the usage error "FIRST and SECOND are required." (the joining word comes
// from the message catalogue, the names stay as given).
sdk::Status RequireArguments(const sdk::cli::Invocation& invocation, std::string_view first, std::string_view second);

}  // namespace qn::plugin::utils

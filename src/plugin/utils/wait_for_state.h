// Waiting until a resource reaches a state: the resource is read every
// interval (with a little jitter, so that many waiting scripts do not poll
// in step), each change of its state is shown as a line, and the wait ends
// when the state is reached, when the time limit runs out, when the
// resource is gone, or when it is in a state from which the one waited for
// cannot follow. A read that fails for a passing reason (the service's 5xx
// or 429, a connection that failed or dropped, a time-out) is noted once
// on the error stream and the wait goes on; any other failure ends it.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "sdk/cli/command.h"
#include "sdk/error.h"
#include "sdk/terminal/ui.h"

namespace qn::plugin::utils {

struct WaitTiming {
  std::chrono::seconds timeout{3600};
  std::chrono::seconds interval{10};
};

// "--timeout" and "--interval": whole seconds, at least 1, the defaults when
// not given; any other text is a usage error.
sdk::Result<WaitTiming> GetWaitTiming(const sdk::cli::Invocation& invocation);

// Whether a failed read may pass: the wait goes on after it.
bool IsPassingFailure(const sdk::Error& error);

struct WaitTarget {
  std::string wanted;  // the state waited for, compared without regard to letter case
  // Reads the resource and returns its state as the service gives it (the
  // caller keeps the record it read).
  std::function<sdk::Result<std::string>()> read;
  // Whether the wanted state can no longer follow `state` (lower case).
  std::function<bool(std::string_view state)> hopeless;
  // The failure texts, given the state last read (empty when none was).
  std::function<std::string(const std::string& state)> timed_out;
  std::function<std::string(const std::string& state)> cannot_follow;
  std::string gone;  // the resource no longer exists
};

// Reads until the state is reached (success: the caller shows the record)
// or the wait fails; a failure is reported through FailWithError and comes
// back as its exit error. Outside JSON mode every new state is shown.
sdk::Status WaitForState(sdk::terminal::UI& ui, const WaitTiming& timing, bool json, const WaitTarget& target);

}  // namespace qn::plugin::utils

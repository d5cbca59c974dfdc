#include "plugin/utils/wait_for_state.h"

#include <optional>
#include <random>
#include <thread>

#include "client/api_client/errors.h"
#include "client/operation/results.h"
#include "plugin/errors/fail_with_error.h"
#include "plugin/errors/invalid_usage_error.h"
#include "plugin/i18n/translate.h"
#include "plugin/utils/fail_got_error.h"
#include "plugin/utils/flag_readers.h"
#include "plugin/utils/progress.h"
#include "sdk/http/transport_error.h"
#include "sdk/terminal/control_escapes.h"
#include "sdk/text/ascii_case.h"
#include "sdk/trace/sanitize.h"

namespace qn::plugin::utils {
namespace {

using i18n::T;
using Clock = std::chrono::steady_clock;

// The HTTP status of a failed read, 0 when no reply came.
int ReplyStatus(const sdk::Error& error) {
  if (const auto* later = error.As<client::api_client::RetryLaterError>()) return ReplyStatus(later->Reply);
  if (const auto* failure = error.As<client::operation::ServiceFailure>()) return failure->StatusCode();
  if (const auto* server = error.As<client::api_client::ServerError>()) return server->StatusCode;
  return 0;
}

sdk::Result<std::chrono::seconds> ReadSeconds(const sdk::cli::Invocation& invocation, std::string_view flag,
                                              std::chrono::seconds fallback) {
  if (!invocation.IsSet(flag)) return fallback;
  auto seconds = ReadIntFlag(invocation, flag, flag);
  if (!seconds) return sdk::Fail(seconds.error());
  if (*seconds < 1) {
    return sdk::Fail(MalformedFlagError(T("Flag '--{{.Flag}}' must be at least 1: {{.Value}}",
                                          {{"Flag", std::string(flag)}, {"Value", invocation.String(flag)}})));
  }
  // Beyond a century nobody waits; the clock's arithmetic stays in range.
  return std::chrono::seconds(std::min<std::int64_t>(*seconds, std::int64_t{100} * 366 * 86400));
}

// The pause before the next read: the interval, give or take a tenth.
Clock::duration Jittered(std::chrono::seconds interval) {
  static std::minstd_rand engine(std::random_device{}());
  double factor = std::uniform_real_distribution<double>(0.9, 1.1)(engine);
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval) * factor);
}

// A failure's text of several lines as the one line of a note: its lines,
// without the blanks at their ends, joined by one blank.
std::string OneLine(std::string_view text) {
  std::string line;
  for (std::size_t start = 0; start <= text.size();) {
    std::size_t end = std::min(text.find('\n', start), text.size());
    std::string_view part = text.substr(start, end - start);
    while (!part.empty() && (part.back() == '\r' || part.back() == ' ')) part.remove_suffix(1);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    if (!part.empty()) {
      if (!line.empty()) line += ' ';
      line += part;
    }
    start = end + 1;
  }
  return line;
}

}  // namespace

sdk::Result<WaitTiming> GetWaitTiming(const sdk::cli::Invocation& invocation) {
  WaitTiming timing;
  auto timeout = ReadSeconds(invocation, "timeout", timing.timeout);
  if (!timeout) return sdk::Fail(timeout.error());
  auto interval = ReadSeconds(invocation, "interval", timing.interval);
  if (!interval) return sdk::Fail(interval.error());
  return WaitTiming{*timeout, *interval};
}

bool IsPassingFailure(const sdk::Error& error) {
  // A connection that failed, dropped or timed out; a certificate that is
  // refused stays refused.
  if (error.Is<sdk::http::TransportError>() || error.Is<client::api_client::DialError>()) return true;
  const int status = ReplyStatus(error);
  return status == 429 || status >= 500;
}

sdk::Status WaitForState(sdk::terminal::UI& ui, const WaitTiming& timing, bool json, const WaitTarget& target) {
  const std::string wanted = sdk::text::AsciiLower(target.wanted);
  const Clock::time_point deadline = Clock::now() + timing.timeout;
  std::optional<std::string> last_state;
  bool failing = false;  // the last read failed and was noted
  for (;;) {
    sdk::Result<std::string> state = target.read();
    if (state) {
      failing = false;
      if (!json && (!last_state || *last_state != *state)) {
        ui.Say(T("State: {{.State}}", {{"State", Entity(sdk::terminal::EscapeControls(*state))}}));
      }
      last_state = *state;
      const std::string lower = sdk::text::AsciiLower(*state);
      if (lower == wanted) return {};
      if (target.hopeless && target.hopeless(lower)) {
        return sdk::Fail(errors::FailWithError(target.cannot_follow(sdk::terminal::EscapeControls(*state)), ui));
      }
    } else if (ReplyStatus(state.error()) == 404) {
      return sdk::Fail(errors::FailWithError(
          target.gone + "\n" + sdk::terminal::EscapeControls(state.error().Text(), sdk::terminal::LineBreaks::kKeep),
          ui));
    } else if (!IsPassingFailure(state.error())) {
      return sdk::Fail(FailGotError(state.error(), ui));
    } else if (!failing) {
      failing = true;
      // Like any failure shown, with credentials masked and controls escaped,
      // its lines joined into the one line of the note.
      ui.Note(T("Reading the state failed; the wait goes on: {{.Error}}",
                {{"Error", sdk::terminal::EscapeControls(OneLine(sdk::trace::Sanitize(state.error().Text())))}}));
    }

    const Clock::time_point now = Clock::now();
    if (now >= deadline) {
      return sdk::Fail(errors::FailWithError(
          target.timed_out(last_state ? sdk::terminal::EscapeControls(*last_state) : std::string()), ui));
    }
    std::this_thread::sleep_for(std::min<Clock::duration>(Jittered(timing.interval), deadline - now));
  }
}

}  // namespace qn::plugin::utils

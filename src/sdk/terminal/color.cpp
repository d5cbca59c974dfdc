/*
 * Wraps text in terminal colour codes while a process-wide switch allows it. The switch starts
 * off; InitColors records whether standard output is a terminal, has ColorsEnabled weigh that
 * against the environment and the host's preference, and stores the outcome. A preference set
 * after that leaves the switch as it is until InitColors runs again.
 */
#include "sdk/terminal/color.h"

#include <atomic>
#include <cstdlib>

#include "sdk/terminal/console.h"
#include "sdk/terminal/display_width.h"

namespace qn::sdk::terminal {
namespace {

// Off until start-up has made the colour decision.
std::atomic<bool> colors_disabled{true};
bool terminal_supports_colors = false;

// Built on first use, so a preference set while other static objects are still being initialised
// is not lost.
std::string& UserAskedForColorsValue() {
  static std::string value;
  return value;
}

std::string Wrap(std::string_view codes, std::string_view text) {
  // Relaxed order is enough because the flag guards no other data.
  if (colors_disabled.load(std::memory_order_relaxed)) return std::string(text);
  std::string out;
  // The 7 extra bytes are ESC and "[" (2), "m" (1) and the reset sequence (4).
  out.reserve(text.size() + codes.size() + 7);
  out += "\x1b[";
  out += codes;
  out += 'm';
  out += text;
  out += "\x1b[0m";
  return out;
}

// An unset variable and an empty one look the same to callers. The view points into the
// environment itself, so use it before anything changes that variable.
std::string_view EnvValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string_view(value) : std::string_view();
}

}  // namespace

std::string HeaderColor(std::string_view text) { return Wrap("1", text); }
std::string CommandColor(std::string_view text) { return Wrap("33;1", text); }
std::string FailureColor(std::string_view text) { return Wrap("31;1", text); }
std::string SuccessColor(std::string_view text) { return Wrap("32;1", text); }
std::string EntityNameColor(std::string_view text) { return Wrap("36;1", text); }
std::string PromptColor(std::string_view text) { return Wrap("36;1", text); }
std::string TableContentHeaderColor(std::string_view text) { return Wrap("36;1", text); }
std::string WarningColor(std::string_view text) { return Wrap("35;1", text); }

void SetColorsDisabled(bool disabled) { colors_disabled.store(disabled, std::memory_order_relaxed); }
bool ColorsDisabled() { return colors_disabled.load(std::memory_order_relaxed); }

void SetUserAskedForColors(std::string value) { UserAskedForColorsValue() = std::move(value); }
const std::string& UserAskedForColors() { return UserAskedForColorsValue(); }

bool TerminalSupportsColors() { return terminal_supports_colors; }

// The setting outranks the host's preference, which outranks the terminal test: setting "true"
// with preference "false" gives true, and an unrecognised setting leaves the choice to the other
// two.
bool DecideColors(std::string_view setting, std::string_view user_asked, bool terminal) {
  if (setting == "false") return false;
  if (user_asked == "false" && setting != "true") return false;
  if (user_asked == "true" || setting == "true") return true;
  return terminal;
}

bool ColorsEnabled() {
  std::string_view setting = EnvValue("ZEFRACLOUD_COLOR");
  if (setting.empty()) setting = EnvValue("TESMOR_COLOR");
  // The common NO_COLOR convention: set and non-empty, only an explicit
  // "true" setting brings colours back.
  if (!EnvValue("NO_COLOR").empty() && setting != "true") return false;
  // A terminal that declares itself dumb shows escape sequences as text.
  bool terminal = terminal_supports_colors && EnvValue("TERM") != "dumb";
  return DecideColors(setting, UserAskedForColors(), terminal);
}

void InitColors() {
  // Must come before ColorsEnabled, which reads this flag.
  terminal_supports_colors = StandardOutputIsTerminal();
  StripColors("");  // compiles the pattern now rather than at the first table
  SetColorsDisabled(!ColorsEnabled());
}

}  // namespace qn::sdk::terminal

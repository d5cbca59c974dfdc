// The colour functions: each wraps a text in its bold ANSI SGR sequence and
// the reset sequence, or returns it unchanged while colours are switched off.
#pragma once

#include <string>
#include <string_view>

namespace qn::sdk::terminal {

std::string HeaderColor(std::string_view text);
std::string CommandColor(std::string_view text);
std::string FailureColor(std::string_view text);
std::string SuccessColor(std::string_view text);
std::string EntityNameColor(std::string_view text);
std::string PromptColor(std::string_view text);
std::string TableContentHeaderColor(std::string_view text);
std::string WarningColor(std::string_view text);

// The process-wide colour switch, set once at start-up.
void SetColorsDisabled(bool disabled);
bool ColorsDisabled();

// A colour preference a host program may set before start-up: "true",
// "false" or empty (the default; nothing in this program sets it).
void SetUserAskedForColors(std::string value);
const std::string& UserAskedForColors();

// Whether standard output was an interactive terminal when InitColors ran.
bool TerminalSupportsColors();

// The colour rule over its three inputs: the colour setting (first non-empty
// of ZEFRACLOUD_COLOR, TESMOR_COLOR), the host's preference and the terminal
// test. Comparisons are exact: "TRUE" or "1" count as no setting.
bool DecideColors(std::string_view setting, std::string_view user_asked, bool terminal_supports_colors);

// The rule applied to this process's environment and standard output. A
// non-empty NO_COLOR switches colours off unless the setting is "true", and
// TERM=dumb counts as no colour terminal.
bool ColorsEnabled();

// Start-up of the colour layer, called once before any output: tests whether
// standard output is a terminal, then sets the colour switch from
// ColorsEnabled(). Also prepares the table's colour-stripping pattern.
void InitColors();

}  // namespace qn::sdk::terminal

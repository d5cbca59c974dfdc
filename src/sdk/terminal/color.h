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

}  // namespace qn::sdk::terminal

#include "sdk/terminal/color.h"

#include <atomic>

namespace qn::sdk::terminal {
namespace {

// Off until start-up has made the colour decision.
std::atomic<bool> colors_disabled{true};

std::string Wrap(std::string_view codes, std::string_view text) {
  if (colors_disabled.load(std::memory_order_relaxed)) return std::string(text);
  std::string out;
  out.reserve(text.size() + codes.size() + 7);
  out += "\x1b[";
  out += codes;
  out += 'm';
  out += text;
  out += "\x1b[0m";
  return out;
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

}  // namespace qn::sdk::terminal

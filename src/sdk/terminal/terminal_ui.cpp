#include "sdk/terminal/terminal_ui.h"

#include <iostream>

#include "sdk/i18n/translate.h"
#include "sdk/terminal/color.h"

namespace qn::sdk::terminal {

using i18n::T;

void TerminalUI::Say(std::string_view text) {
  out_ << text << '\n';
  out_.flush();
}

void TerminalUI::Error(std::string_view text) {
  err_ << text << '\n';
  err_.flush();
}

void TerminalUI::Failed(std::string_view message) {
  Error(FailureColor(T("FAILED")));
  Error(message);
  Error("");
}

void TerminalUI::Ok() { Say(SuccessColor(T("OK"))); }

void TerminalUI::Warn(std::string_view text) { Say(WarningColor(text)); }

// Prompts and tables are filled in by the terminal work; until then they fail plainly.
Result<std::string> TerminalUI::Ask(std::string_view) { return Fail("prompts are not available"); }
Result<std::string> TerminalUI::AskForPassword(std::string_view) { return Fail("prompts are not available"); }
Result<bool> TerminalUI::Confirm(std::string_view) { return Fail("prompts are not available"); }
Result<bool> TerminalUI::ConfirmWithDefault(bool, std::string_view) { return Fail("prompts are not available"); }
Result<int> TerminalUI::SelectOne(const std::vector<std::string>&, std::string_view) {
  return Fail("prompts are not available");
}
std::unique_ptr<Table> TerminalUI::NewTable(std::vector<std::string>) { return nullptr; }

std::unique_ptr<UI> NewStdUI() { return std::make_unique<TerminalUI>(std::cin, std::cout, std::cerr); }

}  // namespace qn::sdk::terminal

#include "sdk/terminal/terminal_ui.h"

#include <sstream>

#include "sdk/i18n/translate.h"
#include "sdk/terminal/color.h"
#include "sdk/terminal/printable_table.h"
#include "sdk/terminal/standard_streams.h"

namespace qn::sdk::terminal {

using i18n::T;

Input UI::NoInput() {
  static std::istringstream empty;
  return Input{empty, std::nullopt};
}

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

std::unique_ptr<Table> TerminalUI::NewTable(std::vector<std::string> headers) {
  return std::make_unique<PrintableTable>(out_, std::move(headers));
}

terminal::Prompt TerminalUI::Prompt(std::string message, std::optional<PromptOptions> options) {
  return terminal::Prompt(std::move(message), {}, options.value_or(PromptOptions{}), in_, out_);
}

terminal::Prompt TerminalUI::ChoicesPrompt(std::string message, std::vector<std::string> choices,
                                           std::optional<PromptOptions> options) {
  return terminal::Prompt(std::move(message), std::move(choices), options.value_or(PromptOptions{}), in_, out_);
}

Result<std::string> TerminalUI::Ask(std::string_view question) {
  std::string answer;
  auto status = Prompt(std::string(question), PromptOptions{.HideDefault = true, .NoLoop = true}).Resolve(&answer);
  if (!status) return std::unexpected(status.error());
  return answer;
}

Result<std::string> TerminalUI::AskForPassword(std::string_view question) {
  std::string answer;
  auto status = Prompt(std::string(question), PromptOptions{.HideInput = true, .HideDefault = true, .NoLoop = true})
                    .Resolve(&answer);
  if (!status) return std::unexpected(status.error());
  return answer;
}

Result<bool> TerminalUI::Confirm(std::string_view question) { return ConfirmWithDefault(false, question); }

Result<bool> TerminalUI::ConfirmWithDefault(bool default_answer, std::string_view question) {
  bool answer = default_answer;
  auto status = Prompt(std::string(question), PromptOptions{.HideDefault = true, .NoLoop = true}).Resolve(&answer);
  if (!status) return std::unexpected(status.error());
  return answer;
}

Result<int> TerminalUI::SelectOne(const std::vector<std::string>& choices, std::string_view question) {
  std::string selected;
  auto status = ChoicesPrompt(std::string(question), choices, PromptOptions{.HideDefault = true}).Resolve(&selected);
  if (!status) return std::unexpected(status.error());
  for (std::size_t i = 0; i < choices.size(); ++i) {
    if (choices[i] == selected) return static_cast<int>(i);
  }
  return -1;
}

std::unique_ptr<UI> NewStdUI() {
  return std::make_unique<TerminalUI>(Input{StandardInput(), StandardInputDescriptor()}, StandardOutput(),
                                      StandardError());
}

}  // namespace qn::sdk::terminal

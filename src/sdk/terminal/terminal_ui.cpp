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

namespace {

// The terminal UI over the standard streams, made when first used: a run
// that uses no UI (the application's help) makes no stream.
class StandardUI final : public UI {
 public:
  Result<std::string> Ask(std::string_view question) override { return Terminal().Ask(question); }
  Result<std::string> AskForPassword(std::string_view question) override {
    return Terminal().AskForPassword(question);
  }
  Result<bool> Confirm(std::string_view question) override { return Terminal().Confirm(question); }
  Result<bool> ConfirmWithDefault(bool default_answer, std::string_view question) override {
    return Terminal().ConfirmWithDefault(default_answer, question);
  }
  Result<int> SelectOne(const std::vector<std::string>& choices, std::string_view question) override {
    return Terminal().SelectOne(choices, question);
  }
  terminal::Prompt Prompt(std::string message, std::optional<PromptOptions> options) override {
    return Terminal().Prompt(std::move(message), options);
  }
  terminal::Prompt ChoicesPrompt(std::string message, std::vector<std::string> choices,
                                 std::optional<PromptOptions> options) override {
    return Terminal().ChoicesPrompt(std::move(message), std::move(choices), options);
  }
  void Failed(std::string_view message) override { Terminal().Failed(message); }
  void Ok() override { Terminal().Ok(); }
  void Say(std::string_view text) override { Terminal().Say(text); }
  void Warn(std::string_view text) override { Terminal().Warn(text); }
  void Note(std::string_view text) override { Terminal().Note(text); }
  std::unique_ptr<Table> NewTable(std::vector<std::string> headers) override {
    return Terminal().NewTable(std::move(headers));
  }
  std::ostream& Writer() override { return Terminal().Writer(); }

 private:
  TerminalUI& Terminal() {
    if (!terminal_)
      terminal_.emplace(Input{StandardInput(), StandardInputDescriptor()}, StandardOutput(), StandardError());
    return *terminal_;
  }

  std::optional<TerminalUI> terminal_;
};

}  // namespace

std::unique_ptr<UI> NewStdUI() { return std::make_unique<StandardUI>(); }

}  // namespace qn::sdk::terminal

// terminalUI: the UI over three streams (answers in, output, error output).
#pragma once

#include <istream>
#include <memory>
#include <ostream>

#include "sdk/terminal/input.h"
#include "sdk/terminal/ui.h"

namespace qn::sdk::terminal {

class TerminalUI : public UI {
 public:
  // `in` carries the descriptor behind the input stream when there is one,
  // so that prompts know when they talk to a console.
  TerminalUI(Input in, std::ostream& out, std::ostream& err) : in_(in), out_(out), err_(err) {}
  // Input that is never a console (in-memory streams, tests).
  TerminalUI(std::istream& in, std::ostream& out, std::ostream& err) : TerminalUI(Input{in, std::nullopt}, out, err) {}

  Result<std::string> Ask(std::string_view question) override;
  Result<std::string> AskForPassword(std::string_view question) override;
  Result<bool> Confirm(std::string_view question) override;
  Result<bool> ConfirmWithDefault(bool default_answer, std::string_view question) override;
  Result<int> SelectOne(const std::vector<std::string>& choices, std::string_view question) override;
  terminal::Prompt Prompt(std::string message, std::optional<PromptOptions> options = std::nullopt) override;
  terminal::Prompt ChoicesPrompt(std::string message, std::vector<std::string> choices,
                                 std::optional<PromptOptions> options = std::nullopt) override;
  void Failed(std::string_view message) override;
  void Ok() override;
  void Say(std::string_view text) override;
  void Warn(std::string_view text) override;
  void Note(std::string_view text) override { Error(text); }
  std::unique_ptr<Table> NewTable(std::vector<std::string> headers) override;
  std::ostream& Writer() override { return out_; }

  // Say, but to the error stream.
  void Error(std::string_view text);

 private:
  Input in_;
  std::ostream& out_;
  std::ostream& err_;
};

// The default UI: standard input, standard output and standard error, made
// when first used.
std::unique_ptr<UI> NewStdUI();

}  // namespace qn::sdk::terminal

// The terminal UI: the only channel to the person at the console. Commands
// print progress lines, results and failures through it; tables and prompts
// are made from it so that they share its streams.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/error.h"
#include "sdk/terminal/printf_format.h"
#include "sdk/terminal/prompt.h"

namespace qn::sdk::terminal {

class Table {
 public:
  virtual ~Table() = default;
  virtual void Add(std::vector<std::string> row) = 0;
  virtual void Print() = 0;
};

class UI {
 public:
  virtual ~UI() = default;

  // Questions; `question` is the already filled text.
  virtual Result<std::string> Ask(std::string_view question) = 0;
  virtual Result<std::string> AskForPassword(std::string_view question) = 0;
  virtual Result<bool> Confirm(std::string_view question) = 0;
  virtual Result<bool> ConfirmWithDefault(bool default_answer, std::string_view question) = 0;
  virtual Result<int> SelectOne(const std::vector<std::string>& choices, std::string_view question) = 0;

  // Prompts bound to the UI's input and output; the caller calls Resolve.
  // Without options every switch is off. A UI without input of its own
  // (a fake writing to memory) gets prompts whose reads meet the end of input.
  virtual terminal::Prompt Prompt(std::string message, std::optional<PromptOptions> options = std::nullopt) {
    return terminal::Prompt(std::move(message), {}, options.value_or(PromptOptions{}), NoInput(), Writer());
  }
  virtual terminal::Prompt ChoicesPrompt(std::string message, std::vector<std::string> choices,
                                         std::optional<PromptOptions> options = std::nullopt) {
    return terminal::Prompt(std::move(message), std::move(choices), options.value_or(PromptOptions{}), NoInput(),
                            Writer());
  }

  // "FAILED", the message and an empty line on the error stream.
  virtual void Failed(std::string_view message) = 0;
  // The translated "OK" in the success colour and a line break.
  virtual void Ok() = 0;
  // The text as it stands and a line break; a "%" stays a "%".
  virtual void Say(std::string_view text) = 0;
  // The text in the warning colour, written as Say writes it.
  virtual void Warn(std::string_view text) = 0;
  // The text and a line break on the error stream: a remark beside the
  // command's output, which leaves standard output to the result (JSON).
  virtual void Note(std::string_view text) = 0;
  virtual std::unique_ptr<Table> NewTable(std::vector<std::string> headers) = 0;
  virtual std::ostream& Writer() = 0;

  // printf-style forms: the format is filled from the arguments first
  // (%v prints any value in its plain form; filling never throws).
  template <class... Args>
  void Sayf(std::string_view format, const Args&... args) {
    Say(Sprintf(format, args...));
  }
  template <class... Args>
  void Failedf(std::string_view format, const Args&... args) {
    Failed(Sprintf(format, args...));
  }
  template <class... Args>
  void Warnf(std::string_view format, const Args&... args) {
    Warn(Sprintf(format, args...));
  }

 protected:
  // An input stream that is always at its end.
  static Input NoInput();
};

}  // namespace qn::sdk::terminal

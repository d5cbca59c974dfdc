// A question to the person at the console whose answer is stored, converted,
// in a variable of the caller's. Free answers, numbers, yes/no, hidden input
// and a choice from a numbered list; the variable's value is the default.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/error.h"
#include "sdk/terminal/input.h"
#include "sdk/terminal/prompt_destination.h"

namespace qn::sdk::terminal {

struct PromptOptions {
  bool Required = false;     // an empty answer is not accepted
  bool HideInput = false;    // no echo while reading from a console
  bool HideDefault = false;  // no default value or yes/no marker after the question
  bool NoLoop = false;       // the first unacceptable answer fails the prompt
  // Extra check of a non-empty answer before it is converted.
  std::function<Status(std::string_view)> ValidateFunc;
};

// The answer could not be read at all (the input ended or failed), as
// opposed to an answer that was read and is not acceptable.
class InputReadError : public TextError {
 public:
  using TextError::TextError;
};

class Prompt {
 public:
  Prompt(std::string message, std::vector<std::string> choices, PromptOptions options, Input reader,
         std::ostream& writer);

  // Asks until an acceptable answer is stored in `destination` (once only
  // with NoLoop). A prompt with choices takes only a text variable.
  Status Resolve(Destination destination);

 private:
  Result<std::string> FreeQuestion(const Destination& destination) const;
  Result<std::string> ChoiceQuestion(const Destination& destination) const;
  Result<std::string> ReadAnswer(std::string_view question);
  Result<std::string> ReadLine();
  Status ResolveFree(const Destination& destination);
  Status ResolveChoice(std::string& destination, const Destination& original);
  void WriteHint(std::string_view hint);

  std::string message_;
  std::vector<std::string> choices_;
  PromptOptions options_;
  Input reader_;
  std::ostream& writer_;
};

}  // namespace qn::sdk::terminal

// The flag syntax of every command line: one or two dashes, "--name value"
// or "--name=value" for a value flag, "--name", "--name=true" or
// "--name=false" for a switch, and "--" ending the flags.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/cli/flag.h"
#include "sdk/error.h"

namespace qn::sdk::cli {

struct ParsedFlags {
  // One entry per declared flag, in declaration order: its value when given
  // ("true"/"false" for a switch), nullopt when absent.
  std::vector<std::optional<std::string>> values;
  std::vector<std::string> args;  // the positional arguments, in order
};

enum class FlagPlacement {
  // Flags and positional arguments in any order (a command's arguments).
  kAnywhere,
  // Flags end at the first positional argument (the application's own flags).
  kLeading,
};

// A command line that breaks the flag syntax or names an undeclared flag. Its
// text is the parser's message, e.g. "flag provided but not defined: -x".
class FlagError : public TextError {
 public:
  using TextError::TextError;
  FlagError(std::string text, std::string undefined_flag)
      : TextError(std::move(text)), undefined_flag_(std::move(undefined_flag)) {}

  // The name (without dashes) of the flag that is not declared, when that
  // was the failure; empty otherwise.
  const std::string& UndefinedFlag() const { return undefined_flag_; }

 private:
  std::string undefined_flag_;
};

// The spellings of true ("1", "t", "T", "TRUE", "true", "True") and false
// ("0", "f", "F", "FALSE", "false", "False"); none for any other text.
std::optional<bool> ParseBool(std::string_view text);

// Errors are FlagErrors.
Result<ParsedFlags> ParseFlags(std::span<const Flag> flags, std::span<const std::string> args,
                               FlagPlacement placement);

}  // namespace qn::sdk::cli

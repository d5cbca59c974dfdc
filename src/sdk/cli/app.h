// A command-line application: selects a command by its first word, parses the
// command's flags, shows help and runs the command's action. Exit errors end
// the run with their status; any other error is handed back to the caller.
#pragma once

#include <functional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "sdk/cli/command.h"
#include "sdk/cli/help.h"
#include "sdk/error.h"

namespace qn::sdk::cli {

class App {
 public:
  std::string Name;
  std::string Usage;
  std::string Version;
  std::vector<Command> Commands;
  HelpTexts help_texts;
  // Applied to every rendered help text, and to the version line, before it is written.
  std::function<std::string(std::string)> help_filter;
  // The line (with its line break) written to the error stream after an
  // unknown command or flag when a known one is close: the suggestion is the
  // command's name as typed, or the flag with its dashes. None: no line.
  std::function<std::string(std::string_view suggestion)> suggestion_line;
  // Where the application writes; null: standard output and standard error,
  // written through C stdio, so that printing help makes no stream.
  std::ostream* out = nullptr;
  std::ostream* err = nullptr;

  // `argv[0]` is the program's name. Returns the exit status, or the error
  // that ended the run when it is no exit error.
  Result<int> Run(const std::vector<std::string>& argv) const;

  const Command* FindCommand(std::string_view word) const;
  void ShowAppHelp() const;
  void ShowCommandHelp(const Command& command) const;

 private:
  Result<int> RunCommand(const Command& command, std::span<const std::string> args) const;
  void PrintHelp(std::string rendered) const;
  // The suggestion line after a flag the command does not declare.
  void SuggestFlag(const Command& command, const Error& error) const;
  void WriteOut(std::string_view text) const;
  void WriteErr(std::string_view text) const;
};

}  // namespace qn::sdk::cli

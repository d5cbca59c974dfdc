/*
 * Answers help by the number of arguments: none prints the app help, one is looked up as a command
 * name, and an unknown name or several words end in the not-registered error.
 */
#include "plugin/commands/help_command.h"

#include "plugin/i18n/translate.h"
#include "sdk/cli/app.h"

namespace qn::plugin::commands {

using i18n::T;

sdk::Status HelpCommand::Run(sdk::cli::Invocation& invocation) {
  const auto& args = invocation.Args();
  const sdk::cli::App& app = invocation.app();
  if (args.empty()) {
    app.ShowAppHelp();
    return {};
  }
  if (args.size() == 1) {
    if (const sdk::cli::Command* command = app.FindCommand(args.front())) {
      app.ShowCommandHelp(*command);
      return {};
    }
  }
  std::string words;
  for (const auto& arg : args) words += (words.empty() ? "" : " ") + arg;
  // Brackets are trimmed at the two ends only: "[gateway]" has first 1 and last 7, so seven
  // characters, "gateway", remain. Input of nothing but brackets gives npos, which substr would
  // throw on, so it becomes an empty string.
  size_t first = words.find_first_not_of("[]");
  size_t last = words.find_last_not_of("[]");
  words = first == std::string::npos ? std::string() : words.substr(first, last - first + 1);
  return sdk::Fail(sdk::cli::ExitError(
      1, T("'{{.Command}}' is not a registered command. See '{{.App}} help'.",
           {{"Command", words}, {"App", context_.CLIName()}})));
}

sdk::Status RunHelp(const ActionScope& scope, sdk::cli::Invocation& invocation) {
  return HelpCommand(scope.ui, scope.context).Run(invocation);
}

}  // namespace qn::plugin::commands

/*
 * Runs a command line: Run parses the leading flags and picks the command by the first word left,
 * then RunCommand parses the rest with that command's flags and calls its action. The result is an
 * exit status or an error. A flag error has already been printed with the help when it is
 * returned, while an action's error other than ExitError is returned unprinted.
 */
#include "sdk/cli/app.h"

#include <cerrno>
#include <cstdio>

#include "sdk/cli/column_aligner.h"
#include "sdk/cli/flag_parser.h"
#include "sdk/cli/suggestion.h"
#include "sdk/terminal/output_check.h"

namespace qn::sdk::cli {
namespace {

// Writes `text` to `stream`, or through C stdio to `file` when there is no stream.
void Write(std::ostream* stream, std::FILE* file, std::string_view text) {
  if (stream) {
    stream->write(text.data(), static_cast<std::streamsize>(text.size()));
    stream->flush();
    return;
  }
  // Cleared first, so that a failure which sets no errno is not noted with a stale code. The flush
  // makes a failed write of buffered text show up here and not at exit.
  errno = 0;
  if (std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fflush(file) != 0) {
    terminal::NoteWriteFailure(file, errno);
  }
}

}  // namespace

void App::WriteOut(std::string_view text) const { Write(out, stdout, text); }

void App::WriteErr(std::string_view text) const { Write(err, stderr, text); }

const Command* App::FindCommand(std::string_view word) const {
  for (const auto& command : Commands)
    if (command.HasName(word)) return &command;
  return nullptr;
}

void App::PrintHelp(std::string rendered) const {
  // Alignment comes before the filter, so help_filter gets the text with its columns already laid
  // out.
  std::string aligned = AlignColumns(rendered);
  if (help_filter) aligned = help_filter(std::move(aligned));
  WriteOut(aligned);
}

void App::ShowAppHelp() const { PrintHelp(RenderAppHelp(Name, Usage, Commands, help_texts)); }

void App::ShowCommandHelp(const Command& command) const { PrintHelp(RenderCommandHelp(command, help_texts)); }

Result<int> App::Run(const std::vector<std::string>& argv) const {
  const std::vector<Flag> app_flags = {VersionFlag()};
  std::span<const std::string> args(argv);
  if (!args.empty()) args = args.subspan(1);

  // Only flags ahead of the command word are taken here; those after it stay in args for
  // RunCommand, which accepts them anywhere.
  Result<ParsedFlags> parsed = ParseFlags(app_flags, args, FlagPlacement::kLeading);
  if (!parsed) {
    WriteOut("Incorrect Usage. " + parsed.error().Text() + "\n\n");
    ShowAppHelp();
    return std::unexpected(parsed.error());
  }
  if (parsed->values[0] == "true") {
    std::string line = Name + " version " + Version + "\n";
    WriteOut(help_filter ? help_filter(std::move(line)) : line);
    return 0;
  }
  if (parsed->args.empty()) {
    ShowAppHelp();
    return 0;
  }
  const std::string& word = parsed->args.front();
  const Command* command = FindCommand(word);
  if (!command) {
    WriteErr("No help topic for '" + word + "'\n");
    if (suggestion_line) {
      std::vector<std::string_view> known;
      for (const auto& candidate : Commands) {
        known.push_back(candidate.Name);
        for (const auto& alias : candidate.Aliases) known.push_back(alias);
      }
      if (auto closest = ClosestWord(word, known)) WriteErr(suggestion_line(*closest));
    }
    return 3;
  }
  return RunCommand(*command, std::span<const std::string>(parsed->args).subspan(1));
}

void App::SuggestFlag(const Command& command, const Error& error) const {
  const auto* failure = error.As<FlagError>();
  if (!suggestion_line || failure == nullptr || failure->UndefinedFlag().empty()) return;
  std::vector<std::string_view> known;
  for (const auto& flag : command.Flags) {
    for (std::string_view name : flag.Names()) known.push_back(name);
  }
  if (auto closest = ClosestWord(failure->UndefinedFlag(), known)) {
    // A one-letter name gets one dash: "o" is offered as "-o", "output" as "--output".
    WriteErr(suggestion_line((closest->size() == 1 ? "-" : "--") + *closest));
  }
}

Result<int> App::RunCommand(const Command& command, std::span<const std::string> args) const {
  std::vector<Flag> flags = command.Flags;
  // The help flag must stay last: its value is read with values.back() and popped before the
  // Invocation is built, so that the remaining values match command.Flags one for one.
  flags.push_back(CommandHelpFlag());
  Result<ParsedFlags> parsed = ParseFlags(flags, args, FlagPlacement::kAnywhere);
  if (!parsed) {
    WriteOut("Incorrect Usage: " + parsed.error().Text() + "\n\n");
    ShowCommandHelp(command);
    SuggestFlag(command, parsed.error());
    return std::unexpected(parsed.error());
  }
  if (parsed->values.back() == "true") {
    ShowCommandHelp(command);
    return 0;
  }
  parsed->values.pop_back();
  if (!command.Action) return 0;

  Invocation invocation(*this, command, std::move(parsed->values), std::move(parsed->args));
  Status result = command.Action(invocation);
  if (result) return 0;
  // An ExitError becomes a plain status, not an error, and one with empty text ends the command
  // without printing anything.
  if (const auto* exit = result.error().As<ExitError>()) {
    if (!exit->Text().empty()) {
      WriteErr(exit->Text() + "\n");
    }
    return exit->status();
  }
  return std::unexpected(result.error());
}

}  // namespace qn::sdk::cli

#include "sdk/cli/help.h"

namespace qn::sdk::cli {
namespace {

void AppendNameWithAliases(std::string& out, const Command& command) {
  out += command.Name;
  for (const auto& alias : command.Aliases) out.append(", ").append(alias);
}

std::string NameWithAliases(const Command& command) {
  std::string out;
  AppendNameWithAliases(out, command);
  return out;
}

// The search resumes behind the inserted text, so a replacement that contains the pattern is not
// expanded again. The pattern must not be empty, because an empty one matches at every position.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

}  // namespace

std::string RenderCommandHelp(const Command& command, const HelpTexts& texts) {
  std::string out = texts.name;
  out += "\n    " + NameWithAliases(command) + " - " + command.DescriptionText() + "\n\n";
  out += texts.usage;
  out += "\n    " + command.Usage + "\n";
  if (!command.Flags.empty()) {
    out += "\n" + texts.options + "\n";
    for (const auto& flag : command.Flags) out += "   " + flag.HelpLine() + "\n";
  }
  out += "\n";
  return out;
}

std::string RenderAppHelp(const std::string& app_name, const std::string& app_usage,
                          const std::vector<Command>& commands, const HelpTexts& texts) {
  std::string out;
  out.reserve(2048);  // the overview of a few dozen commands, without growing
  out.append(texts.name).append("\n   ").append(app_name).append(" - ").append(app_usage).append("\n");
  out += texts.usage;
  out += "\n   " + app_name + " command [arguments...] [command options]\n";
  if (!commands.empty()) {
    out.append("\n").append(texts.commands).append("\n   ");
    for (const auto& command : commands) {
      AppendNameWithAliases(out, command);
      out.append("\t ").append(command.DescriptionText()).append("\n   ");
    }
    out += "\n" + ReplaceAll(texts.more_information, "{{.Name}}", app_name);
  }
  out += "\n\n";
  return out;
}

}  // namespace qn::sdk::cli

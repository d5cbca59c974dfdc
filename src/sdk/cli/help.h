// The help layouts: one command's help and the application's overview. The
// headings are replaceable so that they can be shown translated.
#pragma once

#include <string>
#include <vector>

#include "sdk/cli/command.h"

namespace qn::sdk::cli {

struct HelpTexts {
  std::string name = "NAME:";
  std::string usage = "USAGE:";
  std::string options = "OPTIONS:";
  std::string commands = "COMMANDS:";
  // "{{.Name}}" stands for the application's name.
  std::string more_information = "Enter '{{.Name}} help [command]' for more information about a command.";
};

// NAME, USAGE and, when the command has flags, OPTIONS; not yet aligned.
std::string RenderCommandHelp(const Command& command, const HelpTexts& texts);

// NAME, USAGE and COMMANDS with one line per command; not yet aligned.
std::string RenderAppHelp(const std::string& app_name, const std::string& app_usage,
                          const std::vector<Command>& commands, const HelpTexts& texts);

}  // namespace qn::sdk::cli

// The command catalogue: everything a user can type after "qn". It is one
// table of data, read in two shapes: the command-line application's commands
// (GetCLICommands) and the host-facing commands of the metadata
// (GetPluginCommands). The table is constant data; each call builds its
// commands from it, translating descriptions and help texts with the current
// translation function; names, aliases, categories and usage lines never are.
#pragma once

#include <string>
#include <vector>

#include "sdk/cli/command.h"
#include "sdk/plugin/plugin_metadata.h"

namespace qn::plugin::metadata {

inline constexpr const char* kNamespace = "qn";

// "${COMMAND_NAME} qn ": the start of every usage line. The host, and the
// help printer, replace the placeholder by the host's command name.
std::string Cliprefix();

// A fresh copy of the nineteen commands, without actions, in catalogue
// order: the service commands sorted by name, then "help".
std::vector<sdk::cli::Command> GetCLICommands();

// The same commands as the host sees them.
std::vector<sdk::plugin::Command> GetPluginCommands();

// The one namespace, "qn".
std::vector<sdk::plugin::Namespace> Namespaces();

}  // namespace qn::plugin::metadata

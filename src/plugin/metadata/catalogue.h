// The command catalogue: everything a user can type after "qn". It is one
// table of data, a row per command that holds its name, texts, flags and
// action, read in two shapes: the command-line application's commands
// (GetCLICommands) and the host-facing commands of the metadata
// (GetPluginCommands). The table is constant data; each call builds its
// commands from it, translating descriptions and help texts with the current
// translation function; names, aliases, categories and usage lines never are.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "plugin/commands/action.h"
#include "sdk/cli/command.h"
#include "sdk/plugin/plugin_metadata.h"

namespace qn::plugin::metadata {

inline constexpr const char* kNamespace = "qn";

// "${COMMAND_NAME} qn ": the start of every usage line. The host, and the
// help printer, replace the placeholder by the host's command name.
std::string Cliprefix();

// Turns a row's action into the command's action in the application.
using ActionBinder = std::function<sdk::cli::Action(commands::Action)>;

// A fresh copy of the catalogue's commands in catalogue order: the service
// commands sorted by name, then "help". Each command's action is what `bind`
// makes of its row's action; none without a binder.
std::vector<sdk::cli::Command> GetCLICommands(const ActionBinder& bind = nullptr);

// The same commands as the host sees them.
std::vector<sdk::plugin::Command> GetPluginCommands();

// The one namespace, "qn".
std::vector<sdk::plugin::Namespace> Namespaces();

}  // namespace qn::plugin::metadata

// The zefracloud stand-in's commands: login, logout, config, plugin install
// and list, help, and the launch of an installed plugin by its namespace word.
#pragma once

#include <string>
#include <vector>

namespace qn::tools::host {

// Runs one command line (without the program's name) and returns the exit
// status. A plugin launch replaces the process and does not return.
int RunHost(const std::vector<std::string>& args);

}  // namespace qn::tools::host

// The stream that answers to prompts are read from, with the descriptor
// behind it when there is one, so a prompt can tell whether it talks to a
// person at a console or reads piped input.
#pragma once

#include <istream>
#include <optional>

#include "sdk/terminal/console.h"

namespace qn::sdk::terminal {

struct Input {
  std::istream& stream;
  std::optional<int> fd;  // absent for in-memory streams

  bool IsConsole() const { return fd && IsTerminal(*fd); }
};

}  // namespace qn::sdk::terminal

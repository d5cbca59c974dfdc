// A flag as a command declares it: a value flag takes one text value, a
// switch takes none. The declared name lists the long name and, after a comma
// and a blank, a one-letter name ("force, f").
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qn::sdk::cli {

struct Flag {
  std::string Name;
  std::string Usage;  // the help text, or its message id when `translate` is set
  bool IsSwitch = false;
  // Turns the message id into the help text when help is shown: most runs
  // show the help of no flag, or of one command's flags alone.
  std::string (*translate)(std::string_view id) = nullptr;

  // The declared names in order, trimmed: {"force", "f"}.
  std::vector<std::string_view> Names() const;
  bool HasName(std::string_view name) const;
  // The help line: each name with "--" (or "-" for one letter) and, for a
  // value flag, " value"; the names joined by ", "; a tab; the help text.
  std::string HelpLine() const;
};

// The switch every command accepts and never lists: it shows the command's help.
Flag CommandHelpFlag();
// The application's version switch.
Flag VersionFlag();

}  // namespace qn::sdk::cli

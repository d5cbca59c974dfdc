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
  std::string Usage;  // the help text
  bool IsSwitch = false;
  // Instead of a Usage: the message id of one (in static storage) and what
  // turns it into the text when help is shown, for most runs show the help
  // of no flag, or of one command's flags alone.
  std::string_view usage_id;
  std::string (*translate)(std::string_view id) = nullptr;

  std::string UsageText() const { return translate != nullptr ? translate(usage_id) : Usage; }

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

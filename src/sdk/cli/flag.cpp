#include "sdk/cli/flag.h"

#include <algorithm>

namespace qn::sdk::cli {

std::vector<std::string_view> Flag::Names() const {
  std::vector<std::string_view> names;
  std::string_view rest = Name;
  while (true) {
    size_t comma = rest.find(',');
    // Without a comma, substr takes the whole remainder, so "help, h" gives "help" and then "h"
    // once blanks are trimmed.
    std::string_view part = rest.substr(0, comma);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    names.push_back(part);
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return names;
}

bool Flag::HasName(std::string_view name) const {
  auto names = Names();
  return std::find(names.begin(), names.end(), name) != names.end();
}

std::string Flag::HelpLine() const {
  std::string line;
  for (std::string_view name : Names()) {
    if (!line.empty()) line += ", ";
    line += name.size() == 1 ? "-" : "--";
    line += name;
    if (!IsSwitch) line += " value";
  }
  line += '\t';
  line += UsageText();
  return line;
}

Flag CommandHelpFlag() { return {"help, h", "show help", true}; }
Flag VersionFlag() { return {"version, v", "print the version", true}; }

}  // namespace qn::sdk::cli

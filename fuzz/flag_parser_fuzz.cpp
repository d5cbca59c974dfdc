// Feeds arbitrary command lines (arguments separated by NUL bytes) to the
// flag parser, with flags declared as the commands declare them. A parse
// that succeeds has one value slot per declared flag, and a switch's value
// is always "true" or "false".
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/cli/flag_parser.h"

using namespace qn::sdk::cli;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  static const std::vector<Flag> flags = {
      {"name", "", false}, {"force, f", "", true}, {"output", "", false}, CommandHelpFlag(), {"i", "", false}};
  std::string_view input(reinterpret_cast<const char*>(bytes), size);
  std::vector<std::string> args;
  while (true) {
    size_t at = input.find('\0');
    args.emplace_back(input.substr(0, at));
    if (at == std::string_view::npos) break;
    input.remove_prefix(at + 1);
  }
  for (auto placement : {FlagPlacement::kAnywhere, FlagPlacement::kLeading}) {
    auto parsed = ParseFlags(flags, args, placement);
    if (!parsed) continue;
    if (parsed->values.size() != flags.size()) std::abort();
    if (parsed->args.size() > args.size()) std::abort();
    for (size_t i = 0; i < flags.size(); ++i) {
      const auto& value = parsed->values[i];
      if (flags[i].IsSwitch && value && *value != "true" && *value != "false") std::abort();
    }
  }
  return 0;
}

#include "sdk/cli/flag_parser.h"

#include <array>
#include <string_view>

namespace qn::sdk::cli {
namespace {

std::unexpected<Error> FlagFailure(std::string text) { return Fail(FlagError(std::move(text))); }

}  // namespace

// The match is exact: "True" and "T" are accepted, while "tRUE", "yes" and an empty text give
// nullopt.
std::optional<bool> ParseBool(std::string_view text) {
  static constexpr std::array<std::string_view, 6> kTrue = {"1", "t", "T", "TRUE", "true", "True"};
  static constexpr std::array<std::string_view, 6> kFalse = {"0", "f", "F", "FALSE", "false", "False"};
  for (auto word : kTrue)
    if (text == word) return true;
  for (auto word : kFalse)
    if (text == word) return false;
  return std::nullopt;
}

namespace {

// Which declared flag, and which of its names, a typed name refers to.
struct Match {
  size_t flag;
  size_t name;
};

// The first declared flag with the name wins. The result holds indexes, not views, so it outlives
// the name list built in the loop.
std::optional<Match> Lookup(std::span<const Flag> flags, std::string_view name) {
  for (size_t i = 0; i < flags.size(); ++i) {
    auto names = flags[i].Names();
    for (size_t j = 0; j < names.size(); ++j)
      if (names[j] == name) return Match{i, j};
  }
  return std::nullopt;
}

// Giving both names of a two-name flag is an error that names the later
// declared name first.
Status CheckOneFormEach(std::span<const Flag> flags, const std::vector<std::vector<bool>>& used) {
  for (size_t i = 0; i < flags.size(); ++i) {
    auto names = flags[i].Names();
    std::optional<size_t> first;
    for (size_t j = 0; j < names.size(); ++j) {
      if (!used[i][j]) continue;
      // With "force, f" and both names given, j = 1 finds first = 0 and the message ends in "f
      // force".
      if (first)
        return FlagFailure("Cannot use two forms of the same flag: " + std::string(names[j]) + " " +
                           std::string(names[*first]));
      first = j;
    }
  }
  return {};
}

}  // namespace

Result<ParsedFlags> ParseFlags(std::span<const Flag> flags, std::span<const std::string> args,
                               FlagPlacement placement) {
  ParsedFlags parsed;
  parsed.values.resize(flags.size());
  std::vector<std::vector<bool>> used(flags.size());
  for (size_t i = 0; i < flags.size(); ++i) used[i].resize(flags[i].Names().size());

  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      parsed.args.insert(parsed.args.end(), args.begin() + i + 1, args.end());
      break;
    }
    if (arg.size() < 2 || arg[0] != '-') {
      if (placement == FlagPlacement::kLeading) {
        parsed.args.insert(parsed.args.end(), args.begin() + i, args.end());
        break;
      }
      parsed.args.push_back(arg);
      continue;
    }

    std::string_view body = std::string_view(arg).substr(arg[1] == '-' ? 2 : 1);
    if (body.empty() || body[0] == '-' || body[0] == '=') return FlagFailure("bad flag syntax: " + arg);
    size_t equals = body.find('=');
    std::string_view name = body.substr(0, equals);
    std::optional<std::string> inline_value;
    if (equals != std::string_view::npos) inline_value = std::string(body.substr(equals + 1));

    std::optional<Match> match = Lookup(flags, name);
    if (!match) return Fail(FlagError("flag provided but not defined: -" + std::string(name), std::string(name)));
    const Flag& flag = flags[match->flag];
    std::string value;
    if (flag.IsSwitch) {
      bool on = true;
      if (inline_value) {
        std::optional<bool> parsed_bool = ParseBool(*inline_value);
        if (!parsed_bool)
          return FlagFailure("invalid boolean value \"" + *inline_value + "\" for -" + std::string(name) +
                             ": parse error");
        on = *parsed_bool;
      }
      value = on ? "true" : "false";
    } else if (inline_value) {
      value = std::move(*inline_value);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    } else {
      return FlagFailure("flag needs an argument: -" + std::string(name));
    }
    parsed.values[match->flag] = std::move(value);  // a repeated flag: the last value wins
    used[match->flag][match->name] = true;
  }

  if (Status one_form = CheckOneFormEach(flags, used); !one_form) return std::unexpected(one_form.error());
  return parsed;
}

}  // namespace qn::sdk::cli

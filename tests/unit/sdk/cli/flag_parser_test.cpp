/*
 * Checks how ParseFlags splits a command line into flag values and positional arguments, mostly
 * through one table of cases run against the same four flags. A parse gives either one optional
 * value per declared flag, in declaration order, plus the remaining arguments, or a single error
 * text. Two further tests cover the placement that stops at the first positional and arguments of
 * a megabyte.
 */
#include "sdk/cli/flag_parser.h"

#include <gtest/gtest.h>

namespace qn::sdk::cli {
namespace {

// The flags of a typical command: a value flag, a two-name switch, a
// one-letter value flag and the help switch.
const std::vector<Flag> kFlags = {
    {"output", "format", false},
    {"force, f", "no questions", true},
    {"i", "input folder", false},
    CommandHelpFlag(),
};

// One command line with its expected outcome. A non-empty error means the parse must fail with
// that text, and the values and positionals are then left empty and not compared.
struct Case {
  const char* what;
  std::vector<std::string> args;
  // Expected values of output, force, i, help ("-" = absent) and positionals,
  // or the expected error.
  std::vector<std::string> values;
  std::vector<std::string> positionals;
  std::string error;
};

// Makes an absent flag visible as "-", so that it differs from a flag given with an empty value. A
// case must therefore not expect a real value of "-".
std::string Show(const std::optional<std::string>& value) { return value ? *value : "-"; }

TEST(FlagParser, Cases) {
  // A value flag takes the next argument whatever it looks like, so "-a=b" is a value there. A
  // switch takes a value only after "=", which is why "-f ID" leaves ID positional. Repeating one
  // name is allowed and the last value wins, but mixing two names of a flag is an error that lists
  // them in the same order, "f force", whichever came first.
  const std::vector<Case> cases = {
      {"nothing", {}, {"-", "-", "-", "-"}, {}, ""},
      {"two dashes, value in next argument", {"--output", "json"}, {"json", "-", "-", "-"}, {}, ""},
      {"one dash works for long names", {"-output", "json"}, {"json", "-", "-", "-"}, {}, ""},
      {"value after =", {"--output=json"}, {"json", "-", "-", "-"}, {}, ""},
      {"empty value after =", {"--output="}, {"", "-", "-", "-"}, {}, ""},
      {"value may contain = and start with -", {"--output", "-a=b"}, {"-a=b", "-", "-", "-"}, {}, ""},
      {"empty string as value", {"--output", ""}, {"", "-", "-", "-"}, {}, ""},
      {"switch alone is true", {"--force"}, {"-", "true", "-", "-"}, {}, ""},
      {"switch short name", {"-f"}, {"-", "true", "-", "-"}, {}, ""},
      {"switch =false", {"--force=false"}, {"-", "false", "-", "-"}, {}, ""},
      {"switch =T", {"-f=T"}, {"-", "true", "-", "-"}, {}, ""},
      {"switch does not take the next word", {"-f", "ID"}, {"-", "true", "-", "-"}, {"ID"}, ""},
      {"one-letter value flag", {"-i", "/tmp"}, {"-", "-", "/tmp", "-"}, {}, ""},
      {"flags and positionals interleaved",
       {"A", "--output", "json", "B", "-f", "C"},
       {"json", "true", "-", "-"},
       {"A", "B", "C"},
       ""},
      {"-- ends flags", {"A", "--", "-f", "--output"}, {"-", "-", "-", "-"}, {"A", "-f", "--output"}, ""},
      {"a lone dash is positional", {"-"}, {"-", "-", "-", "-"}, {"-"}, ""},
      {"empty string is positional", {""}, {"-", "-", "-", "-"}, {""}, ""},
      {"non-ASCII positional", {"passerelle-é✓"}, {"-", "-", "-", "-"}, {"passerelle-é✓"}, ""},
      {"repeated flag: last wins", {"--output", "a", "--output", "b"}, {"b", "-", "-", "-"}, {}, ""},
      {"repeated switch under one name", {"-f", "-f"}, {"-", "true", "-", "-"}, {}, ""},
      {"help switch", {"-h"}, {"-", "-", "-", "true"}, {}, ""},

      {"undeclared flag is named with one dash", {"--bogus"}, {}, {}, "flag provided but not defined: -bogus"},
      {"undeclared flag keeps its =value out of the name", {"-x=1"}, {}, {}, "flag provided but not defined: -x"},
      {"undeclared non-ASCII flag", {"--é"}, {}, {}, "flag provided but not defined: -é"},
      {"value flag at the end", {"--output"}, {}, {}, "flag needs an argument: -output"},
      {"bad switch value", {"--force=maybe"}, {}, {}, "invalid boolean value \"maybe\" for -force: parse error"},
      {"empty switch value", {"-f="}, {}, {}, "invalid boolean value \"\" for -f: parse error"},
      {"three dashes", {"---force"}, {}, {}, "bad flag syntax: ---force"},
      {"dash equals", {"-=x"}, {}, {}, "bad flag syntax: -=x"},
      {"two forms of one flag", {"--force", "-f"}, {}, {}, "Cannot use two forms of the same flag: f force"},
      {"two forms in the other order", {"-f", "--force"}, {}, {}, "Cannot use two forms of the same flag: f force"},
      {"two forms of help", {"--help", "-h"}, {}, {}, "Cannot use two forms of the same flag: h help"},
      {"first error wins", {"--bogus", "--output"}, {}, {}, "flag provided but not defined: -bogus"},
  };
  for (const auto& c : cases) {
    // Adds the case's description to the output of a failed check, since the checks below are
    // shared by the whole table.
    SCOPED_TRACE(c.what);
    auto parsed = ParseFlags(kFlags, c.args, FlagPlacement::kAnywhere);
    if (!c.error.empty()) {
      // Stops the test here if the parse succeeded, because there would be no error to read on the
      // next line.
      ASSERT_FALSE(parsed);
      EXPECT_EQ(parsed.error().Text(), c.error);
      continue;
    }
    ASSERT_TRUE(parsed) << parsed.error().Text();
    std::vector<std::string> values;
    // The values follow the order of kFlags (output, force, i, help), so adding a flag there means
    // adding a column to each successful case.
    for (const auto& value : parsed->values) values.push_back(Show(value));
    EXPECT_EQ(values, c.values);
    EXPECT_EQ(parsed->args, c.positionals);
  }
}

// With leading placement "gateways" ends the flags, so the declared -v behind it stays an argument
// and its value stays absent. With kAnywhere, flags are still read after a positional.
TEST(FlagParser, LeadingPlacementStopsAtFirstPositional) {
  const std::vector<Flag> flags = {VersionFlag()};
  auto parsed = ParseFlags(flags, std::vector<std::string>{"gateways", "-v"}, FlagPlacement::kLeading);
  ASSERT_TRUE(parsed);
  EXPECT_FALSE(parsed->values[0]);
  EXPECT_EQ(parsed->args, (std::vector<std::string>{"gateways", "-v"}));
}

// One argument of 1 MiB serves both as a flag value and as a positional, and each must come
// through whole.
TEST(FlagParser, VeryLongArguments) {
  std::string long_value(1 << 20, 'x');
  auto parsed = ParseFlags(kFlags, std::vector<std::string>{"--output", long_value, long_value}, FlagPlacement::kAnywhere);
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->values[0], long_value);
  EXPECT_EQ(parsed->args, std::vector<std::string>{long_value});
}

}  // namespace
}  // namespace qn::sdk::cli

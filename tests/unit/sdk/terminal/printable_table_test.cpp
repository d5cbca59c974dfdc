/*
 * Builds tables over a string stream and compares the whole printed text, blanks included. A
 * column is as wide as its widest header or cell in display columns, and three blanks follow each
 * cell, also the last one. Colours are process-wide, so each test fixes them with ScopedColors
 * before it prints. The Print helper covers the tables printed once; the reprinting test drives
 * its table directly because it depends on what an earlier Print left behind.
 */
#include "sdk/terminal/printable_table.h"

#include <gtest/gtest.h>

#include <sstream>

#include "unit/sdk/terminal/scoped_colors.h"

namespace qn::sdk::terminal {
namespace {

// Prints one table into a string. Headers and rows are taken by value so that they can be moved
// into the table, while the callers' case data stays intact.
std::string Print(std::vector<std::string> headers, std::vector<std::vector<std::string>> rows) {
  std::ostringstream out;
  PrintableTable table(out, std::move(headers));
  for (auto& row : rows) table.Add(std::move(row));
  table.Print();
  return out.str();
}

// In the case with wide and combining characters both names are six bytes but four columns, just
// like the header "Name", so three blanks follow each of them. Padding by byte count would break
// this.
TEST(PrintableTable, PadsByDisplayWidthAndNeverPadsTheLastColumn) {
  ScopedColors off(false);
  // clang-format off
  struct Case {
    const char* name;
    std::vector<std::string> headers;
    std::vector<std::vector<std::string>> rows;
    // A cell with a line break makes its row taller, and the other columns are filled with blanks
    // on the extra line. For "two" that gives 4 blanks for column A, the text, then 3 + 3 blanks
    // around the empty C.
    std::string want;
  } cases[] = {
      {"two columns",
       {"Offering Speed ID", "Link Speed (Mbps)"},
       {{"s1", "1000"}},
       "Offering Speed ID   Link Speed (Mbps)   \n"
       "s1                  1000   \n"},
      {"no rows: header only", {"ID", "Name"}, {}, "ID   Name   \n"},
      {"empty headers of a detail view",
       {"", ""},
       {{"Name", "gw1"}, {"Location Name", "dal10"}},
       "                ""   \n"
       "Name            gw1   \n"
       "Location Name   dal10   \n"},
      {"multi-line cell spreads over lines",
       {"A", "B", "C"},
       {{"x", "one\ntwo", "z"}, {"", "", ""}},
       "A   B     C   \n"
       "x   one   z   \n"
       "    two      \n"
       "             \n"},
      {"cell ending in a line break",
       {"A", "B"},
       {{"a\n", "b"}},
       "A   B   \n"
       "a   b   \n"
       "       \n"},
      {"wide and combining characters",
       {"Name", "Id"},
       {{"\xe4\xb8\xad\xe6\x96\x87", "1"}, {"Cafe\xcc\x81", "2"}},
       "Name   Id   \n"
       "\xe4\xb8\xad\xe6\x96\x87   1   \n"
       "Cafe\xcc\x81   2   \n"},
      {"wide cell widens the column",
       {"N", "Id"},
       {{"\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97", "1"}},
       "N        Id   \n"
       "\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97   1   \n"},
      {"wide titles of a translated table",
       {"\xe5\x90\x8d\xe5\x89\x8d", "\xe7\xa8\xae\xe9\xa1\x9e", "ID"},
       {{"gateway-1", "DEDICATED", "1"}},
       "\xe5\x90\x8d\xe5\x89\x8d        \xe7\xa8\xae\xe9\xa1\x9e        ID   \n"
       "gateway-1   DEDICATED   1   \n"},
      {"cells beyond the headers are printed unpadded",
       {"A"},
       {{"aaa", "extra"}},
       "A   \n"
       "aaa   extra   \n"},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(Print(c.headers, c.rows), c.want) << c.name;
}

TEST(PrintableTable, ColoredCellsKeepColumnsAligned) {
  ScopedColors on(true);
  // With colours on, the table itself makes headers bold and colours the first column. The padding
  // stands outside the sequences: "ID" gets 2 blanks to reach the width of "bbbb", plus the 3
  // between columns.
  std::string got = Print({"ID", "Name"}, {{"a", "\x1b[36;1mgw\x1b[0m"}, {"bbbb", "x"}});
  EXPECT_EQ(got,
            "\x1b[1mID\x1b[0m     \x1b[1mName\x1b[0m   \n"
            "\x1b[36;1ma\x1b[0m      \x1b[36;1mgw\x1b[0m   \n"
            "\x1b[36;1mbbbb\x1b[0m   x   \n");
}

TEST(PrintableTable, ColoredCellInAMiddleColumnIsPaddedByItsVisibleWidth) {
  ScopedColors off(false);
  // Turning colours off does not strip sequences already in a cell. "red" counts as 3 columns
  // against 4 for "blue", so it is followed by 1 + 3 blanks.
  std::string got = Print({"A", "B", "C"}, {{"1", "\x1b[31;1mred\x1b[0m", "z"}, {"2", "blue", "z"}});
  EXPECT_EQ(got,
            "A   B      C   \n"
            "1   \x1b[31;1mred\x1b[0m    z   \n"
            "2   blue   z   \n");
}

TEST(PrintableTable, ReprintingSkipsTheHeaderAndMayWidenColumns) {
  ScopedColors off(false);
  std::ostringstream out;
  PrintableTable table(out, {"ID", "Name"});
  table.Add({"a", "x"});
  table.Print();
  // The first row is already written with an ID column 2 wide and cannot be realigned, so only
  // rows from here on use the new width of 9.
  table.Add({"longer-id", "y"});
  table.Print();
  table.Print();  // nothing queued: nothing written
  EXPECT_EQ(out.str(),
            "ID   Name   \n"
            "a    x   \n"
            "longer-id   y   \n");
}

}  // namespace
}  // namespace qn::sdk::terminal

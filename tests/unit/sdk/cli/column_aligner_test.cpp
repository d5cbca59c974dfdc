/*
 * Checks AlignColumns, which turns tab-separated cells into blank-padded columns, by comparing
 * whole texts before and after.
 */
#include "sdk/cli/column_aligner.h"

#include <gtest/gtest.h>

namespace qn::sdk::cli {
namespace {

// A line without a tab ends the run: "abcd" sets a width of 4+2 = 6 above the break, and the
// longer cell below does not widen it.
TEST(ColumnAligner, PadsEachRunToItsWidestCellPlusTwo) {
  EXPECT_EQ(AlignColumns("head\n"
                         "a\tx\n"
                         "abcd\ty\n"
                         "break\n"
                         "abcdefgh\tz\n"),
            "head\n"
            "a     x\n"
            "abcd  y\n"
            "break\n"
            "abcdefgh  z\n");
}

// Each é takes two bytes in UTF-8 but counts as one, so "éé" gets three blanks to reach 3+2.
TEST(ColumnAligner, CountsCharactersNotBytes) {
  EXPECT_EQ(AlignColumns("éé\tx\nabc\ty\n"), "éé   x\nabc  y\n");
}

TEST(ColumnAligner, NestedColumnsAndUnterminatedLastLine) {
  // The second column only spans the lines that have a second tab.
  EXPECT_EQ(AlignColumns("a\tb\tc\naa\tbbb\tc\nx\ty"), "a   b    c\naa  bbb  c\nx   y");
}

TEST(ColumnAligner, TextWithoutTabsIsUnchanged) {
  EXPECT_EQ(AlignColumns(""), "");
  EXPECT_EQ(AlignColumns("NAME:\n\n   x\n"), "NAME:\n\n   x\n");
}

}  // namespace
}  // namespace qn::sdk::cli

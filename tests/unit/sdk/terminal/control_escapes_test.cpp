#include "sdk/terminal/control_escapes.h"

#include <gtest/gtest.h>

#include <sstream>

#include "sdk/terminal/display_width.h"
#include "sdk/terminal/printable_table.h"

namespace qn::sdk::terminal {
namespace {

TEST(EscapeControls, ShowsEveryControlCharacterAndStrayByteVisibly) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  } cases[] = {
      {"window title and screen clear", "gw\x1b]0;owned\x07\x1b[2J", R"(gw\x1b]0;owned\x07\x1b[2J)"},
      {"line breaks, carriage return, tab", "a\nb\rc\td", R"(a\nb\rc\td)"},
      {"NUL and DEL", std::string("a\0b\x7f", 4), R"(a\x00b\x7f)"},
      {"C1 control in UTF-8 (CSI)", "a\xc2\x9b" "2J", R"(a\u009b2J)"},
      {"a byte that is not UTF-8", "a\x9b" "b\xff", R"(a\x9bb\xff)"},
      {"printable text, wide characters and backslashes stay", "Zürich 東京 a\\b", "Zürich 東京 a\\b"},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeControls(c.in), c.out) << c.name;
  EXPECT_EQ(EscapeControls("one\ntwo\x1b", LineBreaks::kKeep), "one\ntwo\\x1b");
}

TEST(EscapeControls, EscapedCellsKeepTheTableOneLineAndAligned) {
  std::ostringstream out;
  PrintableTable table(out, {"Name", "Type"});
  AddEscaped(table, {"a\x1b[2J\nb", "x"});
  AddEscaped(table, {"plain", "y"});
  table.Print();
  // The escaped name is 11 columns wide: the other rows are padded to it.
  EXPECT_EQ(out.str(),
            "Name" + std::string(10, ' ') + "Type   \n" +
            "a\\x1b[2J\\nb   x   \n" +
            "plain" + std::string(9, ' ') + "y   \n");
  EXPECT_EQ(VisibleWidth(EscapeControls("a\x1b[2J\nb")), 11u);
}

}  // namespace
}  // namespace qn::sdk::terminal

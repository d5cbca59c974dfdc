/*
 * Feeds fixed strings to two escaping functions and compares the results byte for byte.
 * EscapeControls turns what steers a terminal into visible text, while EscapeTraceControls also
 * lets line breaks and plain colour sequences through. Raw string literals hold the expected
 * escapes, so a backslash there is a real backslash in the output. The last test carries escaped
 * text on into a PrintableTable to show that the widths still add up.
 */
#include "sdk/terminal/control_escapes.h"

#include <gtest/gtest.h>

#include <sstream>

#include "sdk/terminal/display_width.h"
#include "sdk/terminal/printable_table.h"

namespace qn::sdk::terminal {
namespace {

// Some inputs are split into adjacent literals because a hex escape swallows every hex digit after
// it: "\x9b" followed by "b" would be read as one number. The NUL case passes a length of 4, since
// the string would otherwise end at the NUL.
TEST(EscapeControls, ShowsEveryControlCharacterAndStrayByteVisibly) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  } cases[] = {
      {"window title and screen clear", "gw\x1b]0;owned\x07\x1b[2J", R"(gw\x1b]0;owned\x07\x1b[2J)"},
      {"line breaks, carriage return, tab", "a\nb\rc\td", R"(a\nb\rc\td)"},
      {"NUL and DEL", std::string("a\0b\x7f", 4), R"(a\x00b\x7f)"},
      {"C1 control in UTF-8 (CSI)",
       "a\xc2\x9b"
       "2J",
       R"(a\u009b2J)"},
      {"a byte that is not UTF-8",
       "a\x9b"
       "b\xff",
       R"(a\x9bb\xff)"},
      {"bidi overrides and isolates", "a\u202eb\u2066c\u2069", R"(a\u202eb\u2066c\u2069)"},
      {"zero-width characters", "a\u200bb\u2060c\ufeff", R"(a\u200bb\u2060c\ufeff)"},
      {"bidi marks", "a\u200eb\u200fc\u061c", R"(a\u200eb\u200fc\u061c)"},
      {"joiners and the soft hyphen stay", "\U0001f469\u200d\U0001f4bbdev \u0645\u200c\u06cc co\u00adop",
       "\U0001f469\u200d\U0001f4bbdev \u0645\u200c\u06cc co\u00adop"},
      {"line and paragraph separators", "a\u2028b\u2029", R"(a\u2028b\u2029)"},
      {"tag characters", "flag\U000e0067\U000e007f", R"(flag\U000e0067\U000e007f)"},
      {"controls and stray bytes after long plain runs", "0123456789abcdef\x7f" "0123456789\x1b\xff" "end",
       R"(0123456789abcdef\x7f0123456789\x1b\xffend)"},
      {"printable text, wide characters and backslashes stay", "Zürich 東京 a\\b", "Zürich 東京 a\\b"},
  };
  for (const auto& c : cases) EXPECT_EQ(EscapeControls(c.in), c.out) << c.name;
  // With kKeep the line break passes through unchanged, but the ESC after it is still escaped.
  EXPECT_EQ(EscapeControls("one\ntwo\x1b", LineBreaks::kKeep), "one\ntwo\\x1b");
}

// A trace on a terminal keeps its lines (HTTP's CRLF too) and the colours of
// its own headings; everything else that steers the terminal is escaped.
TEST(EscapeTraceControls, KeepsLinesAndPlainColoursOnly) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  } cases[] = {
      {"HTTP lines and a heading in bold", "\x1b[1mRESPONSE:\x1b[0m\nHTTP/1.1 200 OK\r\nA: b\r\n\r\n{}",
       "\x1b[1mRESPONSE:\x1b[0m\nHTTP/1.1 200 OK\r\nA: b\r\n\r\n{}"},
      {"colours of the failure and entity texts", "\x1b[31;1mFAILED\x1b[0m \x1b[36;1mx\x1b[0m",
       "\x1b[31;1mFAILED\x1b[0m \x1b[36;1mx\x1b[0m"},
      {"window title, screen clear, lone carriage return", "a\x1b]0;pwned\x07\x1b[2J\rb",
       R"(a\x1b]0;pwned\x07\x1b[2J\rb)"},
      {"sequences that are no plain colour: conceal, cursor, 256 colours", "\x1b[8mx\x1b[1;1Hy\x1b[38;5;1mz\x1b[",
       R"(\x1b[8mx\x1b[1;1Hy\x1b[38;5;1mz\x1b[)"},
      {"C1 and bidi controls", "2J\u202e\xc2\x9b", R"(2J\u202e\u009b)"},
  };
  // A carriage return survives only as part of CRLF; the lone one before "b" comes out as \r. An
  // unfinished sequence at the end of the text is escaped too.
  for (const auto& c : cases) EXPECT_EQ(EscapeTraceControls(c.in), c.out) << c.name;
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
  // The 11 columns are a (1), \x1b (4), [2J (3), \n (2) and b (1).
  EXPECT_EQ(VisibleWidth(EscapeControls("a\x1b[2J\nb")), 11u);
}

}  // namespace
}  // namespace qn::sdk::terminal

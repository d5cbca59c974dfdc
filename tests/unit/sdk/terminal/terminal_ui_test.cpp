/*
 * Checks what a TerminalUI writes to its output and error streams, with colours on and off. The
 * plain calls take their text literally, while those ending in f fill a printf-like format and
 * write a marker where a verb and its argument do not match. Failures go to the error stream and
 * everything else to the output, so the tests often check that the other stream stays empty.
 */
#include "sdk/terminal/terminal_ui.h"

#include <gtest/gtest.h>

#include <sstream>

#include "unit/sdk/terminal/scoped_colors.h"

namespace qn::sdk::terminal {
namespace {

struct Streams {
  std::istringstream in;
  std::ostringstream out, err;
  // Comes after the streams, which have to exist before the UI is built from them.
  TerminalUI ui{in, out, err};
};

TEST(TerminalUI, SayWritesTextLiterallyAndTheFormsFillTheirFormat) {
  ScopedColors off(false);
  Streams s;
  s.ui.Say("100% done %s");
  s.ui.Sayf("%d%% of %s", 5, "x");
  s.ui.Ok();
  EXPECT_EQ(s.out.str(), "100% done %s\n5% of x\nOK\n");
  EXPECT_EQ(s.err.str(), "");
}

TEST(TerminalUI, FormsTakeTheUsualVerbsAndNeverThrow) {
  ScopedColors off(false);
  Streams s;
  // The value 2.25 lies exactly between 2.2 and 2.3 and rounds to the even digit, then is padded
  // to 5 columns: "  2.2".
  s.ui.Sayf("%v %v %v %v|%s|%d|%5.1f|%-4s|%x", "gw", 42, true, 1.5, std::string("id"), -7, 2.25, "ab", 255);
  s.ui.Sayf("%s and %d", 5, "x");  // verbs that do not suit their argument
  s.ui.Sayf("%v and %v", "one");   // a verb without an argument
  // The last width, 1000000, is still accepted and pads the empty text to a million blanks.
  s.ui.Sayf("%1111111111s|%.2000000f|%1000000s", "a", 1.5, "");  // a width asking for a gigabyte is refused
  s.ui.Failedf("%v", std::string("Incorrect Usage: 100%"));
  EXPECT_EQ(s.out.str(), "gw 42 true 1.5|id|-7|  2.2|ab  |ff\n%!s(BADTYPE) and %!d(BADTYPE)\none and %!v(MISSING)\n"
                         "%!s(BADWIDTH)|%!f(BADWIDTH)|" + std::string(1000000, ' ') + "\n");
  EXPECT_EQ(s.err.str(), "FAILED\nIncorrect Usage: 100%\n\n");
}

TEST(TerminalUI, WarnAndOkAreColored) {
  ScopedColors on(true);
  Streams s;
  s.ui.Warnf("%d%% left", 5);
  s.ui.Ok();
  EXPECT_EQ(s.out.str(), "\x1b[35;1m5% left\x1b[0m\n\x1b[32;1mOK\x1b[0m\n");
}

TEST(TerminalUI, FailedWritesThreeLinesToTheErrorStreamOnly) {
  {
    // The inner block ends this switch before the one for the coloured half begins, so the two
    // settings do not overlap.
    ScopedColors off(false);
    Streams s;
    s.ui.Failed("boom 100%");
    EXPECT_EQ(s.err.str(), "FAILED\nboom 100%\n\n");
    EXPECT_EQ(s.out.str(), "");
  }
  ScopedColors on(true);
  Streams s;
  s.ui.Failedf("no %s", "gateway");
  s.ui.Error("extra");
  EXPECT_EQ(s.err.str(), "\x1b[31;1mFAILED\x1b[0m\nno gateway\n\nextra\n");
  EXPECT_EQ(s.out.str(), "");
}

TEST(TerminalUI, TablesWriteToTheOutputStream) {
  ScopedColors off(false);
  Streams s;
  auto table = s.ui.NewTable({"ID"});
  table->Add({"gw1"});
  table->Print();
  EXPECT_EQ(s.out.str(), "ID   \ngw1   \n");
}

}  // namespace
}  // namespace qn::sdk::terminal

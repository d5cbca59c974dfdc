/*
 * Checks how long or multi-line values are shortened and indented for failure texts. CutValue
 * limits bytes and lines and states how many bytes it left out, IndentedLines sets off the later
 * lines, and QuotedLines does both.
 */
#include "sdk/text/failure_value.h"

#include <gtest/gtest.h>

namespace qn::sdk::text {
namespace {

// Each line ends with the given break, the last one too, so a test that wants an open last line
// adds it by hand.
std::string Lines(int count, const std::string& end = "\n") {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "l" + std::to_string(i) + end;
  return text;
}

TEST(CutValue, KeepsFourKiBAndFortyLinesAndCountsTheRest) {
  const std::string forty_lf = Lines(39) + "l40";  // 40 lines, no break after the last
  struct Case {
    const char* what;
    std::string value;
    std::string want;
  } const cases[] = {
      {"short", "abc", "abc"},
      {"empty", "", ""},
      {"exactly 4 KiB", std::string(4096, 'a'), std::string(4096, 'a')},
      {"one byte more", std::string(4097, 'a'), std::string(4096, 'a') + "… (1 more bytes)"},
      {"never inside a character", std::string(4095, 'a') + "é", std::string(4095, 'a') + "… (2 more bytes)"},
      {"forty lines", forty_lf, forty_lf},
      {"forty lines and a last break", Lines(40), Lines(40)},
      {"a forty-first line", Lines(41), Lines(39) + "l40… (5 more bytes)"},
      {"a CRLF is cut whole", Lines(41, "\r\n"), Lines(39, "\r\n") + "l40… (7 more bytes)"},
      {"a CRLF is cut whole also before a stray continuation byte", std::string(4094, 'a') + "\r\n\x80",
       std::string(4094, 'a') + "… (3 more bytes)"},
  };
  for (const auto& c : cases) EXPECT_EQ(CutValue(c.value), c.want) << c.what;
}

TEST(IndentedLines, EveryLineAfterTheFirstStandsOffTheMargin) {
  EXPECT_EQ(IndentedLines("one"), "one");
  EXPECT_EQ(IndentedLines("oops\nFAKE OK\r\nlast"), "oops\n    FAKE OK\n    last");
  EXPECT_EQ(IndentedLines("bare\rcarriage"), "bare\rcarriage") << "a lone CR is for the escapes";
  // The count refers to the original value: 5000 - 4096 = 904, plus 3 for the break and "OK".
  // Indenting first would have added 4.
  EXPECT_EQ(QuotedLines(std::string(5000, 'x') + "\nOK"), std::string(4096, 'x') + "… (907 more bytes)");
}

}  // namespace
}  // namespace qn::sdk::text

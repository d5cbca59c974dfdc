#include "sdk/terminal/display_width.h"

#include <gtest/gtest.h>

namespace qn::sdk::terminal {
namespace {

TEST(DisplayWidth, CountsConsoleColumns) {
  // clang-format off
  struct Case {
    std::string text;
    std::size_t want;
  } cases[] = {
      {"", 0},
      {"s1", 2},
      {std::string("a\0b", 3), 2},          // NUL takes no column
      {"\t\x7f", 2},                        // other controls take one
      {"e\xcc\x81", 1},                     // e + combining acute accent
      {"\xe2\x83\x9d", 0},                  // enclosing circle (Me)
      {"a\xe2\x80\x8b" "b", 2},             // zero width space
      {"a\xc2\xad", 1},                     // soft hyphen: zero columns
      {"\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x92\xbb", 4},  // 👩 ZWJ 💻: two per emoji
      {"a\xe2\x80\x8c" "b", 2},             // zero width non-joiner
      {"\xe1\x85\xa1", 0},                  // Hangul medial vowel
      {"\xe4\xb8\xad\xe6\x96\x87", 4},      // 中文
      {"\xe3\x81\x82", 2},                  // あ
      {"\xea\xb0\x80", 2},                  // 가
      {"\xef\xbc\xa1", 2},                  // fullwidth A
      {"\xe3\x80\xbf", 1},                  // U+303F is the exception in its range
      {"\xf0\xa0\x80\x80", 2},              // U+20000
      {"\xf0\xaf\xbf\xbd", 2},              // U+2FFFD: unassigned, wide by default
      {"gw\xf0\x9f\x9a\x80rocket", 10},     // gw🚀rocket: an emoji takes two
      {"\xe2\x8c\x9a\xe2\x9c\x85", 4},      // ⌚✅: wide since emoji became pictures
      {"\xf0\x9b\x80\x80", 2},              // U+1B000, a kana supplement
      {"\xe4\xb7\x80", 2},                  // U+4DC0, a hexagram: neutral, but in the wide CJK range
      {"\xe2\xba\x9a\xea\x93\x8f", 4},      // U+2E9A (unassigned) and U+A4CF end the range, wide
      {"\xea\x93\x90", 1},                  // U+A4D0, just past it: Lisu, narrow
      {"\xe3\x80\xaa", 0},                  // U+302A, a combining mark in the range, takes none
      {"\xe1\x85\x9f\xe2\x8c\xa9\xef\xb8\xb0\xef\xbf\xa6", 8},  // U+115F U+2329 U+FE30 U+FFE6
      {"\xef\xbd\xa1", 1},                  // U+FF61, halfwidth ideographic full stop
      {"\xe2\x98\x80", 1},                  // ☀ without emoji presentation stays narrow
      {"\xc2\xb1\xce\xb1", 2},              // ambiguous ± and α count one
      {"\xe2\x82\xac", 1},                  // €
      {"a\xff" "b", 3},                     // an invalid byte is one replacement character
      {std::string("plain run\0then\x1b more \xe4\xb8\xad", 24), 22},  // long ASCII runs around others
      {"\xe4\xb8", 2},                      // a truncated sequence: one per byte
      {"\xed\xa0\x80", 3},                  // an encoded surrogate is invalid
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(DisplayWidth(c.text), c.want) << c.text;
}

TEST(DisplayWidth, StripsColorSequencesOnly) {
  // clang-format off
  struct Case {
    std::string text;
    std::string want;
  } cases[] = {
      {"\x1b[36;1mname\x1b[0m", "name"},
      {"\x1b[1m\x1b[0m", ""},
      {"\x1b[mx\x1b[Ky\x1b[5|z", "xyz"},
      {"\x1b[123mx", "\x1b[123mx"},         // three digits are not a colour sequence
      {"\x1b[1;2;3mx", "\x1b[1;2;3mx"},
      {"\x1b[31;1m\xff\xe4\xb8\xad\x1b[0m", "\xff\xe4\xb8\xad"},  // invalid UTF-8 around it
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(StripColors(c.text), c.want);
  EXPECT_EQ(VisibleWidth("\x1b[36;1m\xe4\xb8\xad\x1b[0m"), 2u);
}

TEST(DisplayWidth, CutsToAWidthWithAnEllipsis) {
  const std::string ellipsis = "\xe2\x80\xa6";
  struct Case {
    const char* name;
    std::string text;
    std::size_t columns;
    std::string want;
  } cases[] = {
      {"fits exactly", "abcde", 5, "abcde"},
      {"one column too many", "abcdef", 5, "abcd" + ellipsis},
      {"many bytes, few columns: fits", "\xc3\xa9\xc3\xa9\xc3\xa9", 3, "\xc3\xa9\xc3\xa9\xc3\xa9"},
      {"a wide character is not split", "a\xe4\xb8\xad\xe6\x96\x87", 3, "a" + ellipsis},
      {"colour sequences take no column and stay whole", "\x1b[36;1mabc\x1b[0m", 3, "\x1b[36;1mabc\x1b[0m"},
      {"a colour sequence after the cut is dropped", "\x1b[1mabcdef\x1b[0m", 3, "\x1b[1mab" + ellipsis},
      {"invalid bytes count one each and are kept", "\xff\xfe\xfd\xfc", 3, "\xff\xfe" + ellipsis},
  };
  for (const auto& c : cases) EXPECT_EQ(CutToWidth(c.text, c.columns), c.want) << c.name;
}

}  // namespace
}  // namespace qn::sdk::terminal

#include "sdk/text/integer.h"

#include <gtest/gtest.h>

namespace qn::sdk::text {
namespace {

TEST(ParseCInteger, ReadsCNotationAndNothingElse) {
  // clang-format off
  struct Case {
    const char* text;
    std::optional<std::int64_t> want;
  } const cases[] = {
      {"42", 42},
      {"-42", -42},
      {"+7", 7},
      {"0", 0},
      {"00", 0},
      {"0x1F", 31},
      {"0X1f", 31},
      {"-0x10", -16},
      {"017", 15},                                    // a leading 0 means octal
      {"08", std::nullopt},                           // ... so 8 is no digit
      {"9223372036854775807", INT64_MAX},
      {"-9223372036854775808", INT64_MIN},
      {"9223372036854775808", std::nullopt},          // beyond 64 bits
      {"-9223372036854775809", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"0x", std::nullopt},
      {"+-1", std::nullopt},                          // one sign only
      {"0x-1", std::nullopt},                         // no sign after the prefix
      {" 1", std::nullopt},                           // no blanks around the number
      {"1 ", std::nullopt},
      {"12abc", std::nullopt},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(ParseCInteger(c.text), c.want) << '"' << c.text << '"';
}

}  // namespace
}  // namespace qn::sdk::text

#include "sdk/json/writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>

namespace qn::sdk::json {
namespace {

TEST(JsonWriter, EscapesAndForms) {
  struct Case {
    Value value;
    int indent;
    std::string want;
  } cases[] = {
      // HTML-significant characters are escaped, others pass as they are.
      {Value("a<b>&c é"), 0, "\"a\\u003cb\\u003e\\u0026c é\""},
      // Control characters: short forms for \n \r \t, \u00XX for the rest.
      {Value(std::string("\n\r\t\x01\x1f\"\\", 7)), 0, "\"\\n\\r\\t\\u0001\\u001f\\\"\\\\\""},
      // Invalid UTF-8 (a lone continuation byte, a truncated sequence) as \ufffd.
      {Value(std::string("a\x80z\xe2\x82")), 0, "\"a\\ufffdz\\ufffd\\ufffd\""},
      // Line and paragraph separators.
      {Value("\xe2\x80\xa8\xe2\x80\xa9"), 0, "\"\\u2028\\u2029\""},
      // C1 control characters; U+00A0 after them is no control.
      {Value("a\xc2\x80\xc2\x9b\xc2\x9f\xc2\xa0"), 0, "\"a\\u0080\\u009b\\u009f\xc2\xa0\""},
      {Value(nullptr), 0, "null"},
      {Value::array(), 4, "[]"},
      {Value::object(), 4, "{}"},
      {Value{{"b", 1}, {"a", Value::array({1, 2})}}, 0, "{\"b\":1,\"a\":[1,2]}"},
      {Value{{"b", 1}, {"a", Value::array({1, 2})}}, 2, "{\n  \"b\": 1,\n  \"a\": [\n    1,\n    2\n  ]\n}"},
      {Value(std::int64_t{-9223372036854775807LL - 1}), 0, "-9223372036854775808"},
      {Value(std::uint64_t{18446744073709551615ULL}), 0, "18446744073709551615"},
  };
  for (const auto& c : cases) {
    auto got = Write(c.value, c.indent);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, c.want);
  }
}

TEST(JsonWriter, EscapesWhereverTheByteFallsInAWordOrVector) {
  // Neighbours of the escaped bytes in value, or bit patterns they share, pass as they are.
  const std::pair<char, std::string> bytes[] = {{'"', "\\\""},  {'&', "\\u0026"},    {'<', "\\u003c"}, {'>', "\\u003e"},
                                                {'\\', "\\\\"}, {'\x1f', "\\u001f"}, {'$', "$"},       {'.', "."},
                                                {'=', "="},     {'?', "?"},          {'4', "4"},       {'~', "~"}};
  for (size_t length = 1; length <= 40; ++length) {
    for (size_t at = 0; at < length; ++at) {
      for (const auto& [byte, written] : bytes) {
        std::string text(length, 'a');
        text[at] = byte;
        std::string want = "\"" + std::string(at, 'a') + written + std::string(length - at - 1, 'a') + "\"";
        std::string got;
        AppendQuoted(got, text);
        EXPECT_EQ(got, want) << "length " << length << ", byte " << int(byte) << " at " << at;
      }
    }
  }
}

TEST(JsonWriter, FloatsInShortestExactForm) {
  // clang-format off
  struct Case {
    double value;
    const char* want;
  } cases[] = {
      {0.5, "0.5"}, {3.0, "3"}, {0.1, "0.1"}, {1e21, "1e+21"}, {1e20, "100000000000000000000"},
      {1e-7, "1e-7"}, {0.000001, "0.000001"}, {-2.5e-10, "-2.5e-10"}, {0.0, "0"},
  };
  // clang-format on
  for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.value), c.want) << c.value;
}

TEST(JsonWriter, RefusesWhatJsonCannotCarry) {
  EXPECT_EQ(Write(Value(std::numeric_limits<double>::infinity())).error().Text(), "json: unsupported value: +Inf");
  EXPECT_EQ(Write(Value(-std::numeric_limits<double>::infinity())).error().Text(), "json: unsupported value: -Inf");
  EXPECT_EQ(Write(Value(std::nan(""))).error().Text(), "json: unsupported value: NaN");
  // Nesting deep enough to exhaust the stack is an error, not a crash.
  Value deep = Value::array();
  for (int i = 0; i < 200000; ++i) {
    Value outer = Value::array();
    outer.push_back(std::move(deep));
    deep = std::move(outer);
  }
  EXPECT_EQ(Write(deep).error().Text(), "json: nesting deeper than 10000 levels");
}

}  // namespace
}  // namespace qn::sdk::json

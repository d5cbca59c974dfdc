// The SDK's JSON reader words a syntax error one way wherever the text came
// from, and never repeats the text it read last (part of a token, perhaps).
#include "sdk/json/reader.h"

#include <gtest/gtest.h>

#include "sdk/rest/client.h"

namespace qn::sdk::json {
namespace {

TEST(JsonReader, SyntaxErrorsAreWordedOneWayWithoutTheTextReadLast) {
  const std::string cut = R"({"access_token":"SECRET-TOKE)";
  const std::string want =
      "not valid JSON: parse error at line 1, column 29: syntax error while parsing value - invalid string: "
      "missing closing quote";
  auto parsed = Parse(cut);
  ASSERT_FALSE(parsed);
  EXPECT_EQ(parsed.error().Text(), want);
  EXPECT_EQ(ParseObject(cut).error().Text(), want);
  auto reply = rest::DecodeFirstJSONValue(cut);  // an identity service's reply
  ASSERT_FALSE(reply);
  EXPECT_EQ(reply.error().Text(), want);

  EXPECT_EQ(ParseObject("[1]").error().Text(), "the content is an array, not a JSON object");
}

// Most text is read by the quick reader, the rest by the full parser; either
// way the value is the one the full parser makes, members in the order read.
TEST(JsonReader, ReadsEveryFormAsTheFullParserDoes) {
  // clang-format off
  const std::string texts[] = {
      R"({"b":1,"a":[true,false,null],"c":{"d":"x"}})",               // order kept, nesting
      "{\n  \"Locale\": \"ja_JP\",\n\t\"n\": -0\r\n}",                // blanks, minus zero
      R"({"e":"\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00","u":"日本"})",       // escapes, UTF-8
      R"({"k":1,"k":2})",                                             // a repeated key
      R"([1.5,-2e3,1E+2,0.1,18446744073709551615,-9223372036854775808,123456789012345678])",
      "\xEF\xBB\xBF{\"bom\":1}",                                      // left to the full parser
  };
  // clang-format on
  for (const std::string& text : texts) {
    auto parsed = Parse(text);
    ASSERT_TRUE(parsed) << text << ": " << parsed.error().Text();
    const Value want = Value::parse(text);
    EXPECT_EQ(*parsed, want) << text;
    EXPECT_EQ(parsed->dump(), want.dump()) << text;
  }
  for (const std::string bad : {R"({"a":"\u00"})", R"({"lone":"\udc00"})", "{\"a\":1,}", "[1] 2"}) {
    std::string want;
    try {
      Value::parse(bad);
    } catch (const nlohmann::json::exception& e) {
      want = SyntaxErrorText(e);
    }
    EXPECT_EQ(Parse(bad).error().Text(), want) << bad;
  }
}

}  // namespace
}  // namespace qn::sdk::json

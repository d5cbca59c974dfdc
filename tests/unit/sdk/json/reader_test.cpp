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

}  // namespace
}  // namespace qn::sdk::json

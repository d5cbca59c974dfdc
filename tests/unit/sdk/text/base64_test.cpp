/*
 * Checks Base64 in both directions for the standard and the URL-safe alphabet, with and without
 * padding. The first table must survive a round trip; the second covers text an encoder would not
 * produce, where decoding either tolerates the difference or returns nothing.
 */
#include "sdk/text/base64.h"

#include <gtest/gtest.h>

namespace qn::sdk::text {
namespace {

// The bytes fb ff bf split into the six-bit values 62, 63, 62, 63, the only two for which the
// alphabets differ: "+/+/" against "-_-_".
TEST(Base64, EncodesEachAlphabetWithOrWithoutPadding) {
  struct Case {
    std::string_view bytes;
    Base64Alphabet alphabet;
    Base64Padding padding;
    const char* want;
  } const cases[] = {
      {"", Base64Alphabet::kStandard, Base64Padding::kPadded, ""},
      {"f", Base64Alphabet::kStandard, Base64Padding::kPadded, "Zg=="},
      {"fo", Base64Alphabet::kStandard, Base64Padding::kPadded, "Zm8="},
      {"foo", Base64Alphabet::kStandard, Base64Padding::kPadded, "Zm9v"},
      {"foob", Base64Alphabet::kURLSafe, Base64Padding::kUnpadded, "Zm9vYg"},
      {"\xfb\xff\xbf", Base64Alphabet::kStandard, Base64Padding::kPadded, "+/+/"},
      {"\xfb\xff\xbf", Base64Alphabet::kURLSafe, Base64Padding::kPadded, "-_-_"},
      {"id:secret", Base64Alphabet::kStandard, Base64Padding::kPadded, "aWQ6c2VjcmV0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Base64Encode(c.bytes, c.alphabet, c.padding), c.want) << c.want;
    // A refused text would yield an empty optional, which never equals the bytes, not even for the
    // empty input.
    EXPECT_EQ(Base64Decode(c.want, c.alphabet, c.padding), c.bytes) << c.want;
  }
}

TEST(Base64, DecodesOnlyWhatTheAlphabetAndPaddingAllow) {
  struct Case {
    const char* text;
    Base64Alphabet alphabet;
    Base64Padding padding;
    // Absent means refused, which differs from a successful decoding to an empty string.
    std::optional<std::string> want;
  } const cases[] = {
      {"Zm9v\r\nYg==", Base64Alphabet::kStandard, Base64Padding::kPadded, "foob"},  // line breaks skipped
      {"Zm9vYg==", Base64Alphabet::kURLSafe, Base64Padding::kUnpadded, "foob"},     // padding may be there
      {"Zm9vYg", Base64Alphabet::kStandard, Base64Padding::kPadded, std::nullopt},  // ... or must be
      {"Zm9vY", Base64Alphabet::kURLSafe, Base64Padding::kUnpadded, std::nullopt},  // no length 4n+1
      {"+/+/", Base64Alphabet::kURLSafe, Base64Padding::kPadded, std::nullopt},     // the other alphabet
      {"-_-_", Base64Alphabet::kStandard, Base64Padding::kPadded, std::nullopt},
      {"Zg==Zm8=", Base64Alphabet::kStandard, Base64Padding::kPadded, std::nullopt},  // padding in the middle
      {"Z===", Base64Alphabet::kStandard, Base64Padding::kPadded, std::nullopt},
      {"Zm=v", Base64Alphabet::kStandard, Base64Padding::kPadded, std::nullopt},  // data after padding
      {"Zh==", Base64Alphabet::kStandard, Base64Padding::kPadded, "f"},           // stray bits ignored
  };
  // "Zh==" carries 12 bits, 011001 100001. The first eight are "f" and the last four, 0001, are
  // dropped. A lone fifth character as in "Zm9vY" brings only six bits, too few for a byte.
  for (const auto& c : cases) EXPECT_EQ(Base64Decode(c.text, c.alphabet, c.padding), c.want) << c.text;
}

}  // namespace
}  // namespace qn::sdk::text

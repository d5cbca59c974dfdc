// The run of plain text ends at the first byte treated apart, wherever it
// falls in or across the sixteen- and eight-byte pieces the scan reads.
#include "sdk/text/plain_ascii.h"

#include <gtest/gtest.h>

#include <string>

namespace qn::sdk::text {
namespace {

TEST(SkipPlainAscii, StopsAtTheFirstByteTreatedApart) {
  const char stops[] = {'"', '\\', '&', '\0', '\x1f', '\n', '\x80', '\xff', '\xc3'};
  auto run = [](const std::string& text, size_t length) {
    return static_cast<size_t>(SkipPlainAscii<'"', '\\', '&'>(text.data(), text.data() + length) - text.data());
  };
  for (size_t length = 0; length <= 40; ++length) {
    std::string plain;
    for (size_t i = 0; i < length; ++i) plain += static_cast<char>(' ' + (i * 7) % 95);  // printable, maybe '"'
    // The expected end: the first '"', '\\' or '&' the filler itself holds.
    size_t natural = plain.find_first_of("\"\\&");
    if (natural == std::string::npos) natural = length;
    EXPECT_EQ(run(plain, length), natural) << length;
    for (size_t at = 0; at < length; ++at) {
      for (char stop : stops) {
        std::string text = plain;
        text[at] = stop;
        EXPECT_EQ(run(text, length), std::min(at, natural))
            << "length " << length << ", byte " << static_cast<int>(static_cast<unsigned char>(stop)) << " at " << at;
      }
    }
  }
  // '~' (0x7e) and DEL (0x7f) are ASCII and not stops.
  const std::string tail = "abcdefgh~\x7fz";
  EXPECT_EQ(SkipPlainAscii<'"'>(tail.data(), tail.data() + tail.size()), tail.data() + tail.size());
}

}  // namespace
}  // namespace qn::sdk::text

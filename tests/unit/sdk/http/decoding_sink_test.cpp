// The content decoding of a streamed reply: what reaches the inner sink is
// the body as the server meant it, however the compressed bytes are cut
// into pieces; anything else fails before or while it is passed on.
#include "sdk/http/decoding_sink.h"


#include <gtest/gtest.h>

#include "support/deflated.h"
namespace qn::sdk::http {
namespace {

class Collected final : public ReplySink {
 public:
  Status Begin(const Response&) override { return {}; }
  Status Write(std::string_view bytes) override {
    bytes_.append(bytes);
    return {};
  }
  Status End() override {
    ended_ = true;
    return {};
  }
  std::string bytes_;
  bool ended_ = false;
};


Response WithCoding(const std::string& coding) {
  Response head;
  head.status = 200;
  if (!coding.empty()) head.headers.push_back({"Content-Encoding", coding});
  return head;
}

// Runs the body through a decoding sink in pieces of `piece` bytes; the
// decoded bytes, or the first failure's text.
Result<std::string> Decode(const std::string& coding, const std::string& body, size_t piece,
                           size_t limit = 1 << 20) {
  auto inner = std::make_shared<Collected>();
  BodySink sink = DecodingSink(inner, limit);
  if (auto begun = sink->Begin(WithCoding(coding)); !begun) return Fail(begun.error());
  for (size_t at = 0; at < body.size(); at += piece) {
    if (auto written = sink->Write(std::string_view(body).substr(at, piece)); !written) return Fail(written.error());
  }
  if (auto ended = sink->End(); !ended) return Fail(ended.error());
  EXPECT_TRUE(inner->ended_);
  return inner->bytes_;
}

TEST(DecodingSink, GivesTheBodyAsMeantOrFails) {
  std::string text;
  for (int i = 0; text.size() < 300000; ++i) text += std::to_string(i * 7919 % 10007) + ",";
  const std::string gzip = qn::testing::Deflated(text, 31);
  struct Case {
    const char* what;
    std::string coding;
    std::string body;
    std::string want;  // the decoded body, or the failure's text
    bool fails = false;
  } const cases[] = {
      {"no coding", "", text, text},
      {"identity", "Identity", text, text},
      {"gzip", "gzip", gzip, text},
      {"x-gzip, in capitals", " X-GZIP ", gzip, text},
      {"two gzip members", "gzip", gzip + qn::testing::Deflated("tail", 31), text + "tail"},
      {"a zlib stream", "deflate", qn::testing::Deflated(text, 15), text},
      {"a bare deflate stream", "deflate", qn::testing::Deflated(text, -15), text},
      {"a short zlib stream", "deflate", qn::testing::Deflated("%PDF-1.4 short", 15), "%PDF-1.4 short"},
      {"a short bare stream", "deflate", qn::testing::Deflated("%PDF-1.4 short", -15), "%PDF-1.4 short"},
      {"an unknown coding", "br", text, "The reply is encoded as 'br', which cannot be decoded.", true},
      {"two codings", "gzip, gzip", gzip, "The reply is encoded as 'gzip, gzip', which cannot be decoded.", true},
      {"cut short", "gzip", gzip.substr(0, gzip.size() / 2), "The compressed reply is incomplete.", true},
      {"empty", "gzip", "", "The compressed reply is incomplete.", true},
      {"not gzip at all", "gzip", text, "The compressed reply cannot be decoded: incorrect header check.", true},
      {"more after a deflate stream", "deflate", qn::testing::Deflated(text, 15) + "x",
       "The compressed reply cannot be decoded: data after the end of the stream.", true},
  };
  for (const auto& c : cases) {
    // One byte at a time tells apart the two bytes that start a deflate body.
    for (size_t piece : {size_t{1}, size_t{4096}, c.body.size() + 1}) {
      SCOPED_TRACE(std::string(c.what) + ", pieces of " + std::to_string(piece));
      if (piece == 1 && c.body.size() > 70000) continue;  // quick enough on a part
      auto decoded = Decode(c.coding, c.body, piece);
      if (c.fails) {
        ASSERT_FALSE(decoded);
        EXPECT_EQ(decoded.error().Text(), c.want);
      } else {
        ASSERT_TRUE(decoded) << decoded.error().Text();
        EXPECT_TRUE(*decoded == c.want);
      }
    }
  }
}

TEST(DecodingSink, ABodyThatDecodesBeyondTheLimitFails) {
  const std::string zeros(3 << 20, '\0');  // 3 MiB that compress to a few KiB
  auto decoded = Decode("gzip", qn::testing::Deflated(zeros, 31), 4096, 2 << 20);
  ASSERT_FALSE(decoded);
  EXPECT_EQ(decoded.error().Text(), "The decoded reply is larger than 2 MiB, the most that is read.");
  EXPECT_TRUE(Decode("gzip", qn::testing::Deflated(zeros, 31), 4096, 3 << 20)) << "the limit itself is allowed";
}

}  // namespace
}  // namespace qn::sdk::http

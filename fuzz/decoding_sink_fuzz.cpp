// Feeds a decoding sink a body under each content coding, cut into pieces
// the input chooses: either the input's own bytes as they are, or a text
// the harness compressed itself, perhaps cut short or with one byte
// changed. The sink must never pass on more than its limit, never write
// before its inner sink began or after a failure, and give the same
// outcome however the body is cut (a body that is both too large and
// damaged may fail for either); a body compressed whole and within the
// limit must come out as the text that went in.
#include <fuzzer/FuzzedDataProvider.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/http/decoding_sink.h"
#include "sdk/i18n/fill_template.h"
#include "sdk/i18n/translate.h"

// Only the sink's sources are compiled into this target: its failure texts
// are the English ones, filled in as the catalogue would.
std::string qn::sdk::i18n::T(std::string_view id, const qn::sdk::i18n::TemplateData& data) {
  return qn::sdk::i18n::FillTemplate(id, data);
}

namespace {

using namespace qn::sdk;
using namespace qn::sdk::http;

[[noreturn]] void Die(const char* what, const std::string& detail = "") {
  std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
  std::abort();
}

class Collected final : public ReplySink {
 public:
  Status Begin(const Response&) override {
    if (begun_) Die("inner sink begun twice");
    begun_ = true;
    return {};
  }
  Status Write(std::string_view bytes) override {
    if (!begun_ || ended_) Die("inner sink written outside its body");
    bytes_.append(bytes);
    return {};
  }
  Status End() override {
    if (!begun_ || ended_) Die("inner sink ended twice or before it began");
    ended_ = true;
    return {};
  }
  std::string bytes_;
  bool begun_ = false;
  bool ended_ = false;
};

struct Outcome {
  bool ok = false;
  std::string text;  // the decoded bytes, or the failure's text
};

// The body through a fresh sink, in pieces of the given sizes (the last
// size repeats until the body is given).
Outcome Run(const std::string& coding, std::string_view body, const std::vector<std::size_t>& pieces,
            std::size_t limit, bool compressed) {
  auto inner = std::make_shared<Collected>();
  BodySink sink = DecodingSink(inner, limit);
  Response head;
  head.status = 200;
  if (!coding.empty()) head.headers.push_back({"Content-Encoding", coding});
  auto check = [&] {
    if (compressed && inner->bytes_.size() > limit) {
      Die("decoded more than the limit", std::to_string(inner->bytes_.size()) + " > " + std::to_string(limit));
    }
  };
  if (auto begun = sink->Begin(head); !begun) {
    if (inner->begun_) Die("a refused coding reached the inner sink");
    return {false, begun.error().Text()};
  }
  std::size_t at = 0;
  for (std::size_t i = 0; at < body.size(); ++i) {
    const std::size_t piece = pieces.empty() ? body.size() : pieces[std::min(i, pieces.size() - 1)];
    auto written = sink->Write(body.substr(at, piece));
    check();
    if (!written) return {false, written.error().Text()};
    at += piece;
  }
  if (auto ended = sink->End(); !ended) {
    if (inner->ended_) Die("the inner sink ended on a failed body");
    return {false, ended.error().Text()};
  }
  if (!inner->ended_) Die("the body ended without its inner sink");
  check();
  return {true, std::move(inner->bytes_)};
}

std::string Deflated(std::string_view text, int window_bits, int level) {
  z_stream stream{};
  if (deflateInit2(&stream, level, Z_DEFLATED, window_bits, 8, Z_DEFAULT_STRATEGY) != Z_OK) Die("deflateInit2");
  std::string out(deflateBound(&stream, text.size()), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  stream.avail_in = static_cast<uInt>(text.size());
  stream.next_out = reinterpret_cast<Bytef*>(out.data());
  stream.avail_out = static_cast<uInt>(out.size());
  if (deflate(&stream, Z_FINISH) != Z_STREAM_END) Die("deflate");
  out.resize(stream.total_out);
  deflateEnd(&stream);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
  static const std::string kCodings[] = {"",        "identity", "gzip", " X-Gzip ", "deflate",
                                         "DEFLATE", "br",       "gzip, gzip"};
  FuzzedDataProvider input(data, size);
  const std::string& coding = kCodings[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kCodings) - 1)];
  const std::uint8_t mode = input.ConsumeIntegral<std::uint8_t>();
  // Small limits reach the cap; a text of zeros repeated reaches it from a short input.
  const std::size_t limit = input.ConsumeIntegralInRange<std::size_t>(0, 1 << 18);
  const std::size_t repeat = input.ConsumeIntegralInRange<std::size_t>(1, 64);
  std::vector<std::size_t> pieces(input.ConsumeIntegralInRange<std::size_t>(0, 8));
  for (std::size_t& piece : pieces) piece = input.ConsumeIntegralInRange<std::size_t>(1, 300);
  const std::string rest = input.ConsumeRemainingBytesAsString();

  std::string body = rest;
  std::string text;
  bool whole = false;  // the harness compressed the body and left it whole
  const std::string lower = coding == " X-Gzip " ? "gzip" : coding == "DEFLATE" ? "deflate" : coding;
  if ((mode & 1) != 0 && (lower == "gzip" || lower == "deflate")) {
    for (std::size_t i = 0; i < repeat; ++i) text += rest;
    const int window_bits = lower == "gzip" ? 31 : (mode & 2) != 0 ? 15 : -15;
    body = Deflated(text, window_bits, (mode >> 2) % 10);
    const bool two_members = (mode & 0x40) != 0 && lower == "gzip";
    if (two_members) body += Deflated(rest, 31, 1);
    whole = true;
    if ((mode & 0x80) != 0 && !body.empty()) {
      // Damaged: cut short, or one byte changed.
      const std::size_t at = (repeat * 7919 + rest.size()) % body.size();
      if ((mode & 0x20) != 0) {
        body.resize(at);
      } else {
        body[at] = static_cast<char>(body[at] ^ (1 + (mode & 0x1f)));
      }
      whole = false;
    }
    if (two_members) text += rest;
  }
  const bool compressed = lower == "gzip" || lower == "deflate";

  Outcome cut = Run(coding, body, pieces, limit, compressed);
  Outcome one = Run(coding, body, {}, limit, compressed);
  // Cut before a damaged stretch, the body may reach the limit before the
  // damage shows; whole, the damage may show first. Either failure is right.
  const auto over_limit = [](const Outcome& o) { return o.text.starts_with("The decoded reply is larger than"); };
  if (cut.ok != one.ok || (cut.text != one.text && !(!cut.ok && (over_limit(cut) || over_limit(one))))) {
    Die("the outcome depends on how the body is cut", (cut.ok ? "ok: " : "failed: ") + cut.text.substr(0, 200) +
                                                          "\n" + (one.ok ? "ok: " : "failed: ") + one.text.substr(0, 200));
  }
  if (!compressed && lower != "identity" && !lower.empty() && cut.ok) Die("an unknown coding was decoded");
  if ((lower.empty() || lower == "identity") && (!cut.ok || cut.text != body)) Die("an identity body changed");
  if (whole) {
    const bool fits = text.size() <= limit;
    if (cut.ok != fits) Die(fits ? "a whole compressed body failed" : "a body beyond the limit was decoded", cut.text.substr(0, 200));
    if (fits && cut.text != text) Die("the decoded body differs from the text compressed");
  }
  return 0;
}

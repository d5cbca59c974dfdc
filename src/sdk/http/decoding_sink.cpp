/*
 * Decodes a compressed reply body on its way to another sink, holding only a fixed buffer of
 * output at a time. Begin picks the coding from the reply's headers, Write passes plain bytes
 * straight on or inflates them through one zlib stream, and End refuses a coded body whose stream
 * has not ended. Begin must come first, since Write and End act on the coding it chose. Errors
 * from the inner sink are returned unchanged.
 */
#include "sdk/http/decoding_sink.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <string>

#include "sdk/i18n/translate.h"
#include "sdk/text/ascii_case.h"
#include "sdk/text/failure_value.h"

namespace qn::sdk::http {
namespace {

enum class Coding { kIdentity, kGzip, kDeflate };

// Whether two bytes start a zlib stream (RFC 1950): deflate with a window of
// at most 32 KiB, and a header whose check bits make it a multiple of 31.
bool IsZlibHeader(unsigned char first, unsigned char second) {
  // Bytes 0x78 0x9c pass: the low nibble is 8, the high one 7, and 0x789c = 30876 = 31 * 996.
  return (first & 0x0f) == 8 && (first >> 4) <= 7 && ((first << 8) | second) % 31 == 0;
}

// Serves one reply: Begin does not reset the stream, the flags or the decoded count.
class Decoding final : public ReplySink {
 public:
  Decoding(BodySink inner, std::size_t max_decoded) : inner_(std::move(inner)), max_decoded_(max_decoded) {}
  ~Decoding() override {
    if (started_) inflateEnd(&stream_);
  }

  Status Begin(const Response& head) override {
    std::string given;
    for (const Header& header : head.headers) {
      if (!HeaderNameEquals(header.name, "Content-Encoding")) continue;
      if (!given.empty()) given += ", ";
      // Repeated headers are joined, so two codings, such as "gzip, gzip", match no branch below
      // and are refused before the inner sink begins.
      given += header.value;
    }
    const std::string coding = text::AsciiLowerTrimmed(given);
    if (coding.empty() || coding == "identity") {
      coding_ = Coding::kIdentity;
    } else if (coding == "gzip" || coding == "x-gzip") {
      coding_ = Coding::kGzip;
    } else if (coding == "deflate") {
      coding_ = Coding::kDeflate;
    } else {
      return Fail(i18n::T("The reply is encoded as '{{.Coding}}', which cannot be decoded.", {{"Coding", text::CutValue(given)}}));
    }
    return inner_->Begin(head);
  }

  Status Write(std::string_view bytes) override {
    if (coding_ == Coding::kIdentity) return inner_->Write(bytes);
    if (!started_) {
      // A deflate body is a zlib stream, or from some servers a bare one:
      // its first two bytes tell which.
      if (coding_ == Coding::kDeflate && head_.size() + bytes.size() < 2) {
        // If no second byte ever comes, `ended_` stays false and End reports the reply as
        // incomplete.
        head_.append(bytes);
        return {};
      }
      // For zlib, 15 is a 32 KiB window, 16 more selects the gzip wrapper, and a negative value
      // means deflate without a wrapper.
      int window_bits = 15 + 16;  // gzip
      if (coding_ == Coding::kDeflate) {
        std::string first = head_ + std::string(bytes.substr(0, 2 - head_.size()));
        window_bits = IsZlibHeader(static_cast<unsigned char>(first[0]), static_cast<unsigned char>(first[1])) ? 15 : -15;
      }
      if (inflateInit2(&stream_, window_bits) != Z_OK) return Damaged("cannot start decompression");
      started_ = true;
      if (!head_.empty()) {
        std::string head = std::move(head_);
        head_.clear();
        if (auto fed = Feed(head); !fed) return fed;
      }
    }
    return Feed(bytes);
  }

  Status End() override {
    if (coding_ != Coding::kIdentity && !ended_) return Fail(i18n::T("The compressed reply is incomplete."));
    return inner_->End();
  }

 private:
  Status Damaged(std::string_view why) {
    return Fail(i18n::T("The compressed reply cannot be decoded: {{.Error}}.", {{"Error", std::string(why)}}));
  }

  Status Feed(std::string_view input) {
    while (!input.empty()) {
      // Checked only when more input is there, so a stream that ends exactly with its piece leaves
      // `ended_` set for End.
      if (ended_) {
        // gzip allows members one after another; anything after a deflate stream is no part of it.
        if (coding_ != Coding::kGzip) return Damaged("data after the end of the stream");
        if (inflateReset(&stream_) != Z_OK) return Damaged("cannot start decompression");
        ended_ = false;
      }
      const std::size_t piece = std::min<std::size_t>(input.size(), UINT_MAX);
      stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
      stream_.avail_in = static_cast<uInt>(piece);
      // A full output buffer may mean zlib still holds decoded bytes, so the loop goes on even
      // with no input left.
      do {
        stream_.next_out = reinterpret_cast<Bytef*>(out_.data());
        stream_.avail_out = static_cast<uInt>(out_.size());
        const int status = inflate(&stream_, Z_NO_FLUSH);
        if (status == Z_STREAM_END) {
          ended_ = true;
        } else if (status != Z_OK && status != Z_BUF_ERROR) {
          return Damaged(stream_.msg != nullptr ? stream_.msg : "damaged data");
        }
        const std::size_t produced = out_.size() - stream_.avail_out;
        // `decoded_` never exceeds the limit, so the subtraction cannot wrap: with a limit of 100
        // and 90 decoded, 11 more are refused before any is written. The count runs across gzip
        // members.
        if (produced > max_decoded_ - decoded_) {
          return Fail(i18n::T("The decoded reply is larger than {{.Limit}}, the most that is read.",
                              {{"Limit", i18n::T("{{.Size}} MiB", {{"Size", std::to_string(max_decoded_ >> 20)}})}}));
        }
        decoded_ += produced;
        if (produced > 0) {
          if (auto written = inner_->Write(std::string_view(out_.data(), produced)); !written) return written;
        }
        if (status == Z_BUF_ERROR) break;  // no progress without more input
      } while (!ended_ && (stream_.avail_in > 0 || stream_.avail_out == 0));
      if (!ended_ && stream_.avail_in > 0) return Damaged("damaged data");
      // If a member ends with 30 of 100 bytes unread, 70 are dropped and the next round starts a
      // new member at the rest.
      input.remove_prefix(piece - stream_.avail_in);
    }
    return {};
  }

  BodySink inner_;
  std::size_t max_decoded_;
  Coding coding_ = Coding::kIdentity;
  z_stream stream_{};
  bool started_ = false;
  bool ended_ = false;
  std::string head_;  // the first byte of a deflate body, until the second comes
  std::size_t decoded_ = 0;
  std::array<char, 64 * 1024> out_{};
};

}  // namespace

// `max_decoded` limits decoded bytes only; an identity body passes through uncounted.
BodySink DecodingSink(BodySink inner, std::size_t max_decoded) {
  return std::make_shared<Decoding>(std::move(inner), max_decoded);
}

}  // namespace qn::sdk::http

#include "sdk/json/writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "sdk/text/utf8.h"

namespace qn::sdk::json {
namespace {

constexpr char kHex[] = "0123456789abcdef";

using text::Utf8SequenceLength;

// Printable ASCII that is written as it stands.
constexpr std::array<bool, 256> kPlainASCII = [] {
  std::array<bool, 256> plain{};
  for (unsigned c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\' && c != '<' && c != '>' && c != '&';
  return plain;
}();

// The end of the run of printable ASCII written as it stands, eight bytes at
// a time. '"' and '&' (0x22, 0x26) differ only in bit 2 and '<' and '>'
// (0x3c, 0x3e) only in bit 1, so the five bytes escaped take three tests.
const char* SkipWrittenAsIs(const char* p, const char* end) {
#ifdef __SSE2__
  // Sixteen bytes at a time, the same three tests (signed, the bytes of
  // 0x80 and above are below 0x20 too); a text of sixteen bytes or more
  // ends with one more read of its last sixteen, overlapping what was read.
  if (end - p >= 16) {
    const auto specials = [](const char* at) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
      __m128i special = _mm_cmplt_epi8(bytes, _mm_set1_epi8(0x20));
      special = _mm_or_si128(special, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\')));
      special = _mm_or_si128(special, _mm_cmpeq_epi8(_mm_or_si128(bytes, _mm_set1_epi8(0x04)), _mm_set1_epi8('&')));
      special = _mm_or_si128(special, _mm_cmpeq_epi8(_mm_or_si128(bytes, _mm_set1_epi8(0x02)), _mm_set1_epi8('>')));
      return static_cast<unsigned>(_mm_movemask_epi8(special));
    };
    while (end - p > 16) {
      if (const unsigned mask = specials(p); mask != 0) return p + std::countr_zero(mask);
      p += 16;
    }
    const char* last = end - 16;
    if (const unsigned mask = specials(last) >> (p - last); mask != 0) return p + std::countr_zero(mask);
    return end;
  }
#endif
  constexpr std::uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
  // Sets the high bit of every zero byte of `word`, and maybe of bytes after
  // one: the first marked byte is always exact.
  constexpr auto zero_bytes = [](std::uint64_t word) { return (word - kOnes) & ~word; };
  while (end - p >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    std::uint64_t special = ((word - kOnes * 0x20) & ~word) | word;  // control characters and non-ASCII
    special |= zero_bytes(word ^ (kOnes * '\\'));
    special |= zero_bytes((word | kOnes * 0x04) ^ (kOnes * '&'));  // '"' and '&'
    special |= zero_bytes((word | kOnes * 0x02) ^ (kOnes * '>'));  // '<' and '>'
    if ((special &= kHighs) != 0) {
      int first = std::endian::native == std::endian::little ? std::countr_zero(special) : std::countl_zero(special);
      return p + first / 8;
    }
    p += 8;
  }
  while (p != end && kPlainASCII[static_cast<unsigned char>(*p)]) ++p;
  return p;
}

// Valid UTF-8 that is escaped all the same: the C1 control characters
// (C2 80 to C2 9F), which a terminal may obey, and U+2028 and U+2029
// (E2 80 A8 / E2 80 A9), which break JavaScript string literals. The code
// point, or 0 for a sequence that is written as it stands.
unsigned EscapedCodePoint(std::string_view sequence) {
  auto byte = [sequence](size_t at) { return static_cast<unsigned char>(sequence[at]); };
  if (sequence.size() == 2 && byte(0) == 0xC2 && byte(1) < 0xA0) return byte(1);
  if (sequence.size() == 3 && byte(0) == 0xE2 && byte(1) == 0x80 && (byte(2) & 0xFE) == 0xA8) {
    return 0x2028 + (byte(2) - 0xA8);
  }
  return 0;
}

void AppendUnicodeEscape(std::string& out, unsigned code) {
  out += "\\u";
  out += kHex[(code >> 12) & 0xF];
  out += kHex[(code >> 8) & 0xF];
  out += kHex[(code >> 4) & 0xF];
  out += kHex[code & 0xF];
}

// Deeper values are refused: nothing the system reads is allowed to nest
// this deep. The writing itself keeps its own stack of open containers, so
// the depth never depends on the size of the program's stack frames.
constexpr size_t kMaxDepth = 10000;

// A scalar as its token; fails for what JSON cannot carry.
template <class J>
Status WriteScalar(Writer& out, const J& v) {
  using nlohmann::detail::value_t;
  switch (v.type()) {
    case value_t::null:
    case value_t::discarded:
      out.Null();
      return {};
    case value_t::boolean:
      out.Bool(v.template get<bool>());
      return {};
    case value_t::number_integer:
      out.Int(v.template get<std::int64_t>());
      return {};
    case value_t::number_unsigned:
      out.Uint(v.template get<std::uint64_t>());
      return {};
    case value_t::number_float: {
      double d = v.template get<double>();
      if (std::isnan(d)) return Fail("json: unsupported value: NaN");
      if (std::isinf(d)) return Fail(d > 0 ? "json: unsupported value: +Inf" : "json: unsupported value: -Inf");
      out.Float(d);
      return {};
    }
    case value_t::string:
      out.String(v.template get_ref<const std::string&>());
      return {};
    case value_t::binary:
      return Fail("json: unsupported value: binary");
    case value_t::array:
    case value_t::object:
      break;
  }
  return {};
}

template <class J>
Status WriteValue(Writer& out, const J& root) {
  // One entry per open container: where its walk has got to.
  struct Open {
    typename J::const_iterator next;
    typename J::const_iterator end;
    bool object;
  };
  std::vector<Open> open;
  const J* value = &root;
  for (;;) {
    if (value != nullptr) {
      if (value->is_array() || value->is_object()) {
        if (open.size() == kMaxDepth) return Fail("json: nesting deeper than 10000 levels");
        const bool object = value->is_object();
        object ? out.BeginObject() : out.BeginArray();
        open.push_back({value->cbegin(), value->cend(), object});
      } else if (auto st = WriteScalar(out, *value); !st) {
        return st;
      }
    }
    if (open.empty()) return {};
    Open& top = open.back();
    if (top.next == top.end) {
      top.object ? out.EndObject() : out.EndArray();
      open.pop_back();
      value = nullptr;
      continue;
    }
    if (top.object) out.Key(top.next.key());
    value = &*top.next;
    ++top.next;
  }
}

template <class J>
Result<std::string> WriteAny(const J& value, int indent) {
  std::string out;
  Writer writer(out, indent);
  if (auto st = WriteValue(writer, value); !st) return std::unexpected(st.error());
  return out;
}

// Appends at most `most` bytes to `out` in one step: `fill` writes them from
// the pointer it is given and returns the end of what it wrote.
template <class Fill>
void AppendWith(std::string& out, size_t most, Fill fill) {
  const size_t size = out.size();
  out.resize_and_overwrite(size + most,
                           [&](char* data, size_t) { return static_cast<size_t>(fill(data + size) - data); });
}

template <class T>
void AppendNumber(std::string& out, T number) {
  char buf[24];
  auto res = std::to_chars(buf, buf + sizeof buf, number);
  out.append(buf, res.ptr);
}

}  // namespace

void AppendQuoted(std::string& out, std::string_view text) {
  const char* plain_end = SkipWrittenAsIs(text.data(), text.data() + text.size());
  if (plain_end == text.data() + text.size()) {
    // Plain ASCII throughout, the usual case: quotes and text in one piece.
    AppendWith(out, text.size() + 2, [&](char* p) {
      *p++ = '"';
      std::memcpy(p, text.data(), text.size());
      p += text.size();
      *p++ = '"';
      return p;
    });
    return;
  }
  out += '"';
  size_t i = 0;
  while (i < text.size()) {
    // The run of plain ASCII and valid UTF-8 (other than C1 controls, U+2028
    // and U+2029) goes out at once.
    size_t end = i;
    while (end < text.size()) {
      const auto c = static_cast<unsigned char>(text[end]);
      if (c < 0x80) {
        if (!kPlainASCII[c]) break;
        end = static_cast<size_t>(SkipWrittenAsIs(text.data() + end, text.data() + text.size()) - text.data());
        continue;
      }
      const size_t n = Utf8SequenceLength(text.substr(end));
      if (n == 0 || EscapedCodePoint(text.substr(end, n)) != 0) break;
      end += n;
    }
    out.append(text.data() + i, end - i);
    if (end == text.size()) break;
    i = end;
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: AppendUnicodeEscape(out, c); break;  // <, >, & and the other control characters
      }
      ++i;
      continue;
    }
    // What stopped the run: bytes that are no UTF-8, or a sequence escaped
    // all the same.
    const size_t n = Utf8SequenceLength(text.substr(i));
    if (n == 0) {
      out += "\\ufffd";
      ++i;
      continue;
    }
    AppendUnicodeEscape(out, EscapedCodePoint(text.substr(i, n)));
    i += n;
  }
  out += '"';
}

std::string FormatFloat(double number) {
  char buf[64];
  double magnitude = std::fabs(number);
  bool scientific = magnitude != 0 && (magnitude < 1e-6 || magnitude >= 1e21);
  auto res = std::to_chars(buf, buf + sizeof buf, number,
                           scientific ? std::chars_format::scientific : std::chars_format::fixed);
  std::string text(buf, res.ptr);
  if (scientific) {
    // 1e-07 becomes 1e-7, as the shortest form has no padded exponent.
    size_t n = text.size();
    if (n >= 4 && text[n - 4] == 'e' && text[n - 3] == '-' && text[n - 2] == '0') {
      text.erase(n - 2, 1);
    }
  }
  return text;
}

void Writer::BeforeValue() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (empty_.empty()) return;
  const bool first = empty_.back();
  empty_.back() = false;
  if (indent_ == 0) {
    if (!first) out_ += ',';
    return;
  }
  NewLine(!first);
}

void Writer::NewLine(bool comma) {
  // The comma, the line break and the indent go out in one piece.
  static constexpr std::string_view kLine =
      ",\n                                                                                "
      "                                                                                ";
  const size_t blanks = static_cast<size_t>(indent_) * empty_.size();
  if (blanks + 2 <= kLine.size()) {
    out_.append(comma ? kLine.substr(0, 2 + blanks) : kLine.substr(1, 1 + blanks));
    return;
  }
  if (comma) out_ += ',';
  out_ += '\n';
  out_.append(blanks, ' ');
}

void Writer::Open(char bracket) {
  BeforeValue();
  out_ += bracket;
  empty_.push_back(true);
}

void Writer::Close(char bracket) {
  bool was_empty = empty_.back();
  empty_.pop_back();
  if (!was_empty && indent_ > 0) NewLine(false);
  out_ += bracket;
}

void Writer::Key(std::string_view name) {
  BeforeValue();
  AppendQuoted(out_, name);
  out_ += indent_ > 0 ? ": " : ":";
  after_key_ = true;
}

void Writer::PlainKey(std::string_view written) { PlainMember(written, nullptr); }

void Writer::PlainKeyString(std::string_view written, std::string_view text) {
  if (SkipWrittenAsIs(text.data(), text.data() + text.size()) != text.data() + text.size()) {
    PlainKey(written);
    String(text);
    return;
  }
  PlainMember(written, &text);
}

void Writer::PlainMember(std::string_view written, const std::string_view* plain_text) {
  // A key is always inside an object, never its first token after a key.
  const bool first = empty_.back();
  empty_.back() = false;
  const size_t text_room = plain_text != nullptr ? plain_text->size() + 2 : 0;
  // The value's text, quoted, after the key.
  auto put_text = [plain_text](char* p) {
    if (plain_text == nullptr) return p;
    *p++ = '"';
    std::memcpy(p, plain_text->data(), plain_text->size());
    p += plain_text->size();
    *p++ = '"';
    return p;
  };
  if (indent_ == 0) {
    const std::string_view compact = written.substr(0, written.size() - 1);  // no blank after the colon
    AppendWith(out_, 1 + compact.size() + text_room, [&](char* p) {
      if (!first) *p++ = ',';
      std::memcpy(p, compact.data(), compact.size());
      return put_text(p + compact.size());
    });
  } else {
    // Most indents fit one fixed-size copy of blanks, which is cheaper than
    // a copy of their exact length; the room for it is made all the same.
    static constexpr char kBlanks[] = "                ";
    constexpr size_t kFixed = sizeof kBlanks - 1;
    const size_t blanks = static_cast<size_t>(indent_) * empty_.size();
    AppendWith(out_, 2 + std::max(blanks, kFixed) + written.size() + text_room, [&](char* p) {
      if (!first) *p++ = ',';
      *p++ = '\n';
      if (blanks <= kFixed) {
        std::memcpy(p, kBlanks, kFixed);
      } else {
        std::memset(p, ' ', blanks);
      }
      p += blanks;
      std::memcpy(p, written.data(), written.size());
      return put_text(p + written.size());
    });
  }
  after_key_ = plain_text == nullptr;
}

void Writer::String(std::string_view text) {
  BeforeValue();
  AppendQuoted(out_, text);
}

void Writer::Int(std::int64_t number) {
  BeforeValue();
  AppendNumber(out_, number);
}

void Writer::Uint(std::uint64_t number) {
  BeforeValue();
  AppendNumber(out_, number);
}

void Writer::Bool(bool value) {
  BeforeValue();
  out_ += value ? "true" : "false";
}

void Writer::Null() {
  BeforeValue();
  out_ += "null";
}

void Writer::Float(double number) {
  BeforeValue();
  out_ += FormatFloat(number);
}

Result<std::string> Write(const nlohmann::ordered_json& value, int indent) { return WriteAny(value, indent); }
Result<std::string> Write(const nlohmann::json& value, int indent) { return WriteAny(value, indent); }

}  // namespace qn::sdk::json

// A quick reader for JSON text in its common forms (the services' replies,
// the host's configuration files): objects, arrays, strings (escapes and
// UTF-8 included), true, false, null and numbers, at most 64 levels deep. It hands the same events to the same handler as the full
// parser does (start_object, key, string, number_unsigned, ...), at a fraction
// of the cost per byte; keys and strings come as string views, valid until
// the next event.
//
// It answers false as soon as the text holds anything it does not read
// itself: a syntax error, a control character or invalid UTF-8 in a string,
// an integer of 19 digits or more, a number out of range, deeper nesting. The
// caller then reads the whole text again with the full parser, which reports
// errors in its exact words; a handler may have been given part of the events
// by then.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "sdk/text/plain_ascii.h"
#include "sdk/text/utf8.h"

namespace qn::sdk::json {

template <class Handler>
class FastJsonReader {
 public:
  FastJsonReader(std::string_view text, Handler& out) : p_(text.data()), end_(text.data() + text.size()), out_(out) {}

  // Reads one value and the end of the text.
  bool Read() {
    if (!Value(0)) return false;
    SkipBlanks();
    return p_ == end_;
  }

 private:
  static constexpr int kMaxDepth = 64;

  void SkipBlanks() {
    if (p_ != end_ && static_cast<unsigned char>(*p_) > ' ') return;  // compact text has none
    while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
  }

  bool Take(char c) {
    SkipBlanks();
    if (p_ == end_ || *p_ != c) return false;
    ++p_;
    return true;
  }

  bool Value(int depth) {
    SkipBlanks();
    if (p_ == end_) return false;
    switch (*p_) {
      case '{':
        return depth < kMaxDepth && Object(depth + 1);
      case '[':
        return depth < kMaxDepth && Array(depth + 1);
      case '"':
        ++p_;
        return String() && (out_.string(text_view_), true);
      case 't':
        return Literal("true") && (out_.boolean(true), true);
      case 'f':
        return Literal("false") && (out_.boolean(false), true);
      case 'n':
        return Literal("null") && (out_.null(), true);
      default:
        return Number();
    }
  }

  bool Object(int depth) {
    ++p_;
    out_.start_object(static_cast<std::size_t>(-1));
    if (Take('}')) return out_.end_object(), true;
    do {
      if (!Take('"') || !String()) return false;
      out_.key(text_view_);
      if (!Take(':') || !Value(depth)) return false;
    } while (Take(','));
    return Take('}') && (out_.end_object(), true);
  }

  bool Array(int depth) {
    ++p_;
    out_.start_array(static_cast<std::size_t>(-1));
    if (Take(']')) return out_.end_array(), true;
    do {
      if (!Value(depth)) return false;
    } while (Take(','));
    return Take(']') && (out_.end_array(), true);
  }

  bool Literal(std::string_view word) {
    if (static_cast<std::size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) return false;
    p_ += word.size();
    return true;
  }

  // The string after its opening quote, in text_view_: a view of the text
  // itself when it holds no escapes, otherwise unescaped into text_.
  bool String() {
    const char* run = p_;
    bool escaped = false;
    for (;;) {
      p_ = sdk::text::SkipPlainAscii<'"', '\\'>(p_, end_);
      if (p_ == end_) return false;
      auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        if (escaped) {
          text_.append(run, p_);
          text_view_ = text_;
        } else {
          text_view_ = std::string_view(run, static_cast<std::size_t>(p_ - run));
        }
        ++p_;
        return true;
      }
      if (c < 0x20) return false;
      if (c == '\\') {
        if (!escaped) text_.clear();
        escaped = true;
        text_.append(run, p_);
        if (!Escape()) return false;
        run = p_;
      } else if (!Utf8Sequence()) {
        return false;
      }
    }
  }

  // One UTF-8 sequence of two to four bytes.
  bool Utf8Sequence() {
    std::size_t length = sdk::text::Utf8SequenceLength(std::string_view(p_, static_cast<std::size_t>(end_ - p_)));
    p_ += length;
    return length != 0;
  }

  bool Hex4(std::uint32_t& code) {
    if (end_ - p_ < 4) return false;
    code = 0;
    for (int i = 0; i < 4; ++i) {
      char c = *p_++;
      code <<= 4;
      if (c >= '0' && c <= '9') {
        code |= static_cast<std::uint32_t>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        code |= static_cast<std::uint32_t>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        code |= static_cast<std::uint32_t>(c - 'A' + 10);
      } else {
        return false;
      }
    }
    return true;
  }

  // The escape at the backslash, appended to text_ in UTF-8.
  bool Escape() {
    if (end_ - p_ < 2) return false;
    char kind = p_[1];
    p_ += 2;
    switch (kind) {
      case '"': text_ += '"'; return true;
      case '\\': text_ += '\\'; return true;
      case '/': text_ += '/'; return true;
      case 'b': text_ += '\b'; return true;
      case 'f': text_ += '\f'; return true;
      case 'n': text_ += '\n'; return true;
      case 'r': text_ += '\r'; return true;
      case 't': text_ += '\t'; return true;
      case 'u': break;
      default: return false;
    }
    std::uint32_t code;
    if (!Hex4(code)) return false;
    if (code >= 0xDC00 && code <= 0xDFFF) return false;  // a low surrogate alone
    if (code >= 0xD800 && code <= 0xDBFF) {
      std::uint32_t second;
      if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
      p_ += 2;
      if (!Hex4(second) || second < 0xDC00 || second > 0xDFFF) return false;
      code = 0x10000 + ((code - 0xD800) << 10) + (second - 0xDC00);
    }
    AppendUtf8(code);
    return true;
  }

  void AppendUtf8(std::uint32_t code) {
    if (code < 0x80) {
      text_ += static_cast<char>(code);
    } else if (code < 0x800) {
      text_ += static_cast<char>(0xC0 | (code >> 6));
      text_ += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      text_ += static_cast<char>(0xE0 | (code >> 12));
      text_ += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      text_ += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      text_ += static_cast<char>(0xF0 | (code >> 18));
      text_ += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      text_ += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      text_ += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?
  bool Number() {
    const char* start = p_;
    bool negative = p_ != end_ && *p_ == '-';
    if (negative) ++p_;
    if (p_ == end_ || !IsDigit(*p_)) return false;
    std::uint64_t magnitude = 0;
    int digits = 0;
    if (*p_ == '0') {
      ++p_, digits = 1;
    } else {
      for (; p_ != end_ && IsDigit(*p_); ++p_, ++digits) magnitude = magnitude * 10 + static_cast<unsigned>(*p_ - '0');
    }
    bool fraction = p_ != end_ && *p_ == '.';
    if (fraction) {
      ++p_;
      if (p_ == end_ || !IsDigit(*p_)) return false;
      while (p_ != end_ && IsDigit(*p_)) ++p_;
    }
    bool exponent = p_ != end_ && (*p_ == 'e' || *p_ == 'E');
    if (exponent) {
      ++p_;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) ++p_;
      if (p_ == end_ || !IsDigit(*p_)) return false;
      while (p_ != end_ && IsDigit(*p_)) ++p_;
    }
    if (!fraction && !exponent) {
      if (digits > 18) return false;  // near the 64-bit limits: left to the full parser
      if (negative) {
        out_.number_integer(-static_cast<std::int64_t>(magnitude));
      } else {
        out_.number_unsigned(magnitude);
      }
      return true;
    }
    double value = 0;
    auto [end, error] = std::from_chars(start, p_, value);
    if (error != std::errc() || end != p_ || !std::isfinite(value)) return false;
    out_.number_float(value, empty_);
    return true;
  }

  const char* p_;
  const char* end_;
  Handler& out_;
  std::string text_;
  std::string_view text_view_;
  const std::string empty_;
};

}  // namespace qn::sdk::json

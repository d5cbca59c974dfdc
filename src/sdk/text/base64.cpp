#include "sdk/text/base64.h"

#include <array>

namespace qn::sdk::text {
namespace {

constexpr std::string_view kStandardAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::string_view kURLSafeAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

std::string_view Letters(Base64Alphabet alphabet) {
  return alphabet == Base64Alphabet::kURLSafe ? kURLSafeAlphabet : kStandardAlphabet;
}

// Value of a character of the alphabet, or -1.
int ValueOf(char c, Base64Alphabet alphabet) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  std::string_view letters = Letters(alphabet);
  if (c == letters[62]) return 62;
  if (c == letters[63]) return 63;
  return -1;
}

}  // namespace

std::string Base64Encode(std::string_view bytes, Base64Alphabet alphabet, Base64Padding padding) {
  std::string_view letters = Letters(alphabet);
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  auto byte = [&bytes](size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[i])); };
  size_t i = 0;
  for (; i + 2 < bytes.size(); i += 3) {
    unsigned n = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
    out += {letters[n >> 18], letters[n >> 12 & 63], letters[n >> 6 & 63], letters[n & 63]};
  }
  if (size_t left = bytes.size() - i; left > 0) {
    unsigned n = byte(i) << 16;
    if (left == 2) n |= byte(i + 1) << 8;
    out += letters[n >> 18];
    out += letters[n >> 12 & 63];
    if (left == 2) out += letters[n >> 6 & 63];
    if (padding == Base64Padding::kPadded) out.append(left == 1 ? "==" : "=");
  }
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text, Base64Alphabet alphabet, Base64Padding padding) {
  std::string chars;
  chars.reserve(text.size() + 2);
  for (char c : text) {
    if (c != '\r' && c != '\n') chars += c;
  }
  if (padding == Base64Padding::kUnpadded && chars.size() % 4 >= 2) chars.append(4 - chars.size() % 4, '=');
  if (chars.size() % 4 != 0) return std::nullopt;
  std::string out;
  out.reserve(chars.size() / 4 * 3);
  for (size_t i = 0; i < chars.size(); i += 4) {
    const bool last = i + 4 == chars.size();
    std::array<int, 4> v{};
    int padded = 0;
    for (int k = 0; k < 4; ++k) {
      char c = chars[i + k];
      if (c == '=') {
        if (!last || k < 2) return std::nullopt;
        ++padded;
      } else {
        if (padded > 0) return std::nullopt;  // data after padding
        v[k] = ValueOf(c, alphabet);
        if (v[k] < 0) return std::nullopt;
      }
    }
    unsigned bits = unsigned(v[0]) << 18 | unsigned(v[1]) << 12 | unsigned(v[2]) << 6 | unsigned(v[3]);
    out += static_cast<char>(bits >> 16 & 0xFF);
    if (padded < 2) out += static_cast<char>(bits >> 8 & 0xFF);
    if (padded < 1) out += static_cast<char>(bits & 0xFF);
  }
  return out;
}

}  // namespace qn::sdk::text

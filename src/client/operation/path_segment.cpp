/*
 * Builds the escaped segment byte by byte, copying the characters a segment may hold and writing
 * the rest as a percent sign and two hex digits.
 */
#include "client/operation/path_segment.h"

#include <algorithm>

namespace qn::client::operation {
namespace {

bool KeptAsIs(unsigned char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
    case '-': case '_': case '.': case '~':
    case '$': case '&': case '+': case ':': case '=': case '@':
      return true;
    default:
      return false;
  }
}

void AppendEscaped(std::string& out, unsigned char c) {
  constexpr char kHex[] = "0123456789ABCDEF";
  // High half first: "/" is 0x2F and becomes "%2F".
  out += '%';
  out += kHex[c >> 4];
  out += kHex[c & 0x0F];
}

}  // namespace

std::string EscapePathSegment(std::string_view value) {
  // Only "." and ".." qualify; "..." and "a.b" keep their dots.
  bool dot_segment = !value.empty() && value.size() <= 2 && std::all_of(value.begin(), value.end(), [](char c) {
    return c == '.';
  });
  std::string out;
  out.reserve(value.size());
  for (unsigned char c : value) {
    if (KeptAsIs(c) && !dot_segment) {
      out += static_cast<char>(c);
    } else {
      AppendEscaped(out, c);
    }
  }
  return out;
}

}  // namespace qn::client::operation

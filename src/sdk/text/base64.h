// Base64 (RFC 4648) in the standard and the URL-safe alphabet: the basic
// credentials sent to the identity services, the claims read from a token,
// and the stand-ins' tokens and saved documents.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qn::sdk::text {

enum class Base64Alphabet {
  kStandard,  // ... 0-9 + /
  kURLSafe,   // ... 0-9 - _
};

enum class Base64Padding {
  kPadded,    // written with "=" to a multiple of four; read only so
  kUnpadded,  // written without "="; read with or without it
};

std::string Base64Encode(std::string_view bytes, Base64Alphabet alphabet = Base64Alphabet::kStandard,
                         Base64Padding padding = Base64Padding::kPadded);

// The bytes, or none for a character outside `alphabet`, padding anywhere
// but at the end, or a length the padding rule does not allow. Line breaks
// are skipped; stray bits after the last full byte are ignored.
std::optional<std::string> Base64Decode(std::string_view text, Base64Alphabet alphabet,
                                        Base64Padding padding = Base64Padding::kPadded);

}  // namespace qn::sdk::text

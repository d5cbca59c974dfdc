// Plants a secret in a trace-like text of arbitrary filler and checks that
// masking removes it: as a JSON member (blanks around the colon, an escaped
// quote inside the value), as a header line, as a form or query parameter
// and as a bearer or basic credential in running text. The secret is a run
// of hex digits that the filler, as written in the text, does not contain,
// so any copy of it in the output is a leak. It always holds a digit and is
// at least 20 characters long, the shape of a bearer token (a short word
// after "Bearer" is a sentence, not a credential); after "Basic" it is
// planted as the base64 of "user:secret", the shape of a Basic credential,
// and that encoding is what must not survive. Any input is also masked as it
// stands, for crashes, and once more with a secret known by value planted in
// it, each of its characters as it is, percent-encoded or JSON-escaped.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "sdk/trace/sanitize.h"

namespace {

std::string Quoted(std::string_view text) {
  return nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string Base64(std::string_view bytes) {
  static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t n = static_cast<uint8_t>(bytes[i]) << 16;
    if (i + 1 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 1]) << 8;
    if (i + 2 < bytes.size()) n |= static_cast<uint8_t>(bytes[i + 2]);
    out += kAlphabet[(n >> 18) & 63];
    out += kAlphabet[(n >> 12) & 63];
    out += i + 1 < bytes.size() ? kAlphabet[(n >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? kAlphabet[n & 63] : '=';
  }
  return out;
}

// What stands after an authorization scheme: a Basic credential is the
// base64 of "user:secret", a bearer token the secret itself.
std::string Credential(std::string_view scheme, const std::string& secret) {
  return scheme == "Basic " ? Base64("user:" + secret) : secret;
}

template <size_t N>
std::string_view Pick(const std::string_view (&choices)[N], uint8_t selector) {
  return choices[selector % N];
}

constexpr std::string_view kSchemes[] = {"Bearer ", "Basic ", "bearer "};

// The scheme a planted text puts before the secret, or none.
std::string_view SchemeOf(uint8_t kind, uint8_t key, uint8_t blanks) {
  switch (kind % 4) {
    case 1:
      return Pick(kSchemes, blanks >> 4);
    case 3:
      return Pick(kSchemes, key);
    default:
      return {};
  }
}

std::string Plant(uint8_t kind, uint8_t key, uint8_t blanks, const std::string& secret, std::string_view before,
                  std::string_view after) {
  static constexpr std::string_view kJsonKeys[] = {"refresh_token", "access_token", "IAMRefreshToken", "client_secret",
                                                   "api_key",       "password",     "apikey",          "passcode"};
  static constexpr std::string_view kHeaders[] = {
      "Authorization", "Proxy-Authorization", "X-Auth-Refresh-Token", "Set-Cookie", "Cookie", "authorization"};
  static constexpr std::string_view kFormKeys[] = {"refresh_token", "client_secret", "password",
                                                   "apikey",        "api_key",       "passcode"};
  static constexpr std::string_view kBlanks[] = {"", " ", "  ", "\t"};
  std::string_view pad = Pick(kBlanks, blanks);
  switch (kind % 4) {
    case 0: {
      std::string value = key & 0x80 ? secret + "\\\"" + secret : secret;
      return "{" + Quoted(before) + ":" + Quoted(after) + ",\"" + std::string(Pick(kJsonKeys, key)) + "\"" +
             std::string(pad) + ":" + std::string(pad) + "\"" + value + "\"," + Quoted(after) + ":1}";
    }
    case 1:
      return std::string(before) + "\n" + std::string(Pick(kHeaders, key)) + ":" + std::string(pad) +
             std::string(Pick(kSchemes, blanks >> 4)) + Credential(Pick(kSchemes, blanks >> 4), secret) + "\r\n" +
             std::string(after);
    case 2:
      return std::string(before) + "&" + std::string(Pick(kFormKeys, key)) + "=" + secret + "&" + std::string(after);
    default:
      return std::string(before) + " " + std::string(Pick(kSchemes, key)) + Credential(Pick(kSchemes, key), secret) +
             " " + std::string(after);
  }
}

// The secrets the harness makes known by value.
constexpr std::string_view kKnownSecret = "known secret/\u00e9\U0001F511-xyz";
constexpr std::string_view kProxyUser = "user:", kProxyPassword = "pw";

// `secret` with each character as it is, percent-encoded (upper or lower
// hex) or escaped as a JSON string may escape it, as `choices` pick.
std::string Encoded(std::string_view secret, std::string_view choices) {
  static constexpr char kUpper[] = "0123456789ABCDEF", kLower[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0, n = 0; i < secret.size(); ++n) {
    const auto lead = static_cast<unsigned char>(secret[i]);
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    const std::string_view character = secret.substr(i, length);
    i += length;
    const uint8_t choice = n < choices.size() ? static_cast<uint8_t>(choices[n]) : 0;
    switch (choice % 4) {
      case 1:
      case 2:
        for (unsigned char c : character) {
          const char* hex = choice % 4 == 1 ? kUpper : kLower;
          out += '%';
          out += hex[c >> 4];
          out += hex[c & 15];
        }
        break;
      case 3: {
        if (character == "/" && (choice & 4) != 0) {
          out += "\\/";
          break;
        }
        uint32_t point = length == 1 ? lead : lead & (0x3F >> (length - 1));
        for (size_t k = 1; k < length; ++k) point = (point << 6) | (static_cast<unsigned char>(character[k]) & 0x3F);
        auto unit = [&](uint32_t u) {
          out += "\\u";
          for (int shift = 12; shift >= 0; shift -= 4) out += ((choice & 8) != 0 ? kUpper : kLower)[(u >> shift) & 15];
        };
        if (point < 0x10000) {
          unit(point);
        } else {
          unit(0xD800 + ((point - 0x10000) >> 10));
          unit(0xDC00 + ((point - 0x10000) & 0x3FF));
        }
        break;
      }
      default:
        out += character;
    }
  }
  return out;
}

// Plants a secret known by value, encoded as the input chooses, between two
// fillers: the long one anywhere, the short proxy password in its URL's user
// information. Its planted form must not survive.
void CheckKnownEncoded(std::string_view input) {
  if (input.size() < 2) return;
  const bool in_url = (input[0] & 1) != 0;
  const size_t count = in_url ? kProxyPassword.size() : kKnownSecret.size();
  std::string_view rest = input.substr(1);
  const std::string_view choices = rest.substr(0, std::min(count, rest.size()));
  rest.remove_prefix(choices.size());
  const size_t cut = rest.find('\0');
  const std::string_view before = rest.substr(0, cut);
  const std::string_view after = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  std::string planted = Encoded(in_url ? kProxyPassword : kKnownSecret, choices);
  if (in_url) planted = std::string(kProxyUser) + planted + "@";
  const std::string filler = std::string(before) + "#" + std::string(after);
  if (filler.find(planted) != std::string::npos) return;
  const std::string masked = qn::sdk::trace::Sanitize(std::string(before) + planted + std::string(after));
  if (masked.find(planted) != std::string::npos) {
    std::fprintf(stderr, "known secret %s survived in:\n%s\n", planted.c_str(), masked.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  // Secrets known by value, so that every input also goes through their
  // matching in encoded forms (percent-encoded, JSON escapes).
  static const bool known = [] {
    qn::sdk::trace::MaskSecret(kKnownSecret);
    qn::sdk::trace::MaskSecretBetween(kProxyUser, kProxyPassword, "@");
    return true;
  }();
  (void)known;
  std::string_view input(reinterpret_cast<const char*>(bytes), size);
  (void)qn::sdk::trace::Sanitize(input);
  CheckKnownEncoded(input);
  if (size < 4) return 0;
  // Layout: kind, key, blanks, then secret source | filler before | filler after (NUL separated).
  uint8_t kind = bytes[0], key = bytes[1], blanks = bytes[2];
  std::string_view rest = input.substr(3);
  size_t cut = rest.find('\0');
  if (cut == std::string_view::npos) return 0;
  std::string secret;
  for (unsigned char c : rest.substr(0, cut)) secret += "0123456789abcdef"[c & 15];
  if (secret.size() < 12) return 0;
  // A credential carries a digit; a run of plain letters may be a word.
  if (secret.find_first_of("0123456789") == std::string::npos) secret += '7';
  while (secret.size() < 20) secret += secret;
  rest.remove_prefix(cut + 1);
  cut = rest.find('\0');
  std::string_view before = rest.substr(0, cut);
  std::string_view after = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
  std::string_view scheme = SchemeOf(kind, key, blanks);
  std::string planted = scheme.empty() ? secret : Credential(scheme, secret);
  // The filler, as it stands in the text (JSON escapes included), must not
  // hold the secret or its planted form already.
  std::string filler = Plant(kind, key, blanks, "#", before, after);
  if (filler.find(secret) != std::string::npos || filler.find(planted) != std::string::npos) return 0;

  std::string text = Plant(kind, key, blanks, secret, before, after);
  std::string masked = qn::sdk::trace::Sanitize(text);
  if (masked.find(secret) != std::string::npos || masked.find(planted) != std::string::npos) {
    std::fprintf(stderr, "secret %s survived in:\n%s\n", secret.c_str(), masked.c_str());
    std::abort();
  }
  return 0;
}

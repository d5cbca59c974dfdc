// Credential masking. The rules run one after another, each on the result
// of the one before; the session's own tokens, known by value, go last. A
// masked value ends where the value ends, never at the end of the text, and
// every rule leaves a mask it meets as it is, so masking a masked text again
// changes nothing.
#include "sdk/trace/sanitize.h"

#include <re2/re2.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace qn::sdk::trace {
namespace {

struct Rule {
  RE2 pattern;
  std::string rewrite;
};

constexpr int kRuleCount = 3;

const Rule* Rules() {
  static const Rule rules[kRuleCount] = {
      {RE2(R"re((?mi)^(authorization|proxy-authorization|x-auth[^\s:]*|cookie|set-cookie)[ \t]*:.*)re"),
       R"(\1: [PRIVATE DATA HIDDEN])"},
      // JSON members go before parameters: a string that ends in "apikey="
      // would otherwise lend its closing quote to a parameter value and so
      // hide the member after it. A member name's quotes are never escaped
      // ones: a string value that holds \"token\": must not shift the match
      // onto the members after it.
      {RE2(R"re((?i)(^|[^\\])"([^"]*(?:password|token|apikey|api_key|passcode|secret)(?:[^"_]*[^"_\\])?)"\s*:\s*"(?:[^"\\\n]|\\.)*"?)re"),
       R"(\1"\2":"[PRIVATE DATA HIDDEN]")"},
      // A parameter value runs to a blank, a quote, "&", ",", ";" or a line
      // break; a value that opens with a quote, to its closing quote.
      {RE2(R"re((?i)(password|token|apikey|api_key|passcode|secret)=(?:\[PRIVATE DATA HIDDEN\]|"[^"\n]*"?|'[^'\n]*'?|[^\s"'&,;]*))re"),
       R"(\1=[PRIVATE DATA HIDDEN])"},
  };
  return rules;
}

bool IsSchemeChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' || c == '.' || c == '-';
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Where a URL's text ends: at a blank, a double quote or an angle bracket.
bool EndsURL(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == '"' || c == '<' || c == '>';
}

// The password of a URL's user information (scheme://user:password@host).
// Users write passwords with "/", "?", "#" or "@" in them unencoded, so the
// password runs to the URL's last "@"; only a port followed by a path
// ("https://h:8443/p?to=a@b") is told apart, and keeps its text.
std::string MaskURLPasswords(std::string text) {
  for (size_t mark = text.find("://"); mark != std::string::npos; mark = text.find("://", mark + 3)) {
    size_t scheme = mark;
    while (scheme > 0 && IsSchemeChar(text[scheme - 1])) --scheme;
    while (scheme < mark && !IsLetter(text[scheme])) ++scheme;
    if (scheme == mark) continue;
    size_t colon = mark + 3;
    while (colon < text.size() && !EndsURL(text[colon]) &&
           std::string_view("/?#@:").find(text[colon]) == std::string_view::npos)
      ++colon;
    if (colon >= text.size() || text[colon] != ':') continue;
    size_t end = colon + 1;
    while (end < text.size() && !EndsURL(text[end])) ++end;
    size_t at = text.rfind('@', end - 1);
    if (at == std::string::npos || at <= colon) continue;
    std::string_view password(text.data() + colon + 1, at - colon - 1);
    size_t special = password.find_first_of("/?#@");
    if (special != std::string_view::npos) {
      size_t digits = 0;
      while (digits < password.size() && IsDigit(password[digits])) ++digits;
      if (digits == special) continue;  // a port, then a path
    }
    text.replace(colon + 1, password.size(), kPrivateDataPlaceholder);
    mark = colon;
  }
  return text;
}

int Base64Value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

// A Basic credential: standard base64 of "user:secret", printable text.
bool IsBasicCredential(std::string_view word) {
  while (!word.empty() && word.back() == '=') word.remove_suffix(1);
  if (word.size() < 4 || word.size() % 4 == 1) return false;
  std::string decoded;
  unsigned bits = 0;
  int count = 0;
  for (char c : word) {
    int value = Base64Value(c);
    if (value < 0) return false;
    bits = (bits << 6) | static_cast<unsigned>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      decoded += static_cast<char>((bits >> count) & 0xFF);
    }
  }
  for (char c : decoded)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return decoded.find(':') != std::string::npos;
}

bool IsTokenAlphabet(std::string_view part) {
  return std::all_of(part.begin(), part.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

// A bearer token: a JWT (three dot-separated parts, the signature possibly
// empty), or 20 characters or more of the token alphabet.
bool IsBearerToken(std::string_view word) {
  if (word.size() >= 20) return true;
  size_t first = word.find('.');
  if (first == 0 || first == std::string_view::npos) return false;
  size_t second = word.find('.', first + 1);
  if (second == first + 1 || second == std::string_view::npos) return false;
  return IsTokenAlphabet(word.substr(0, first)) && IsTokenAlphabet(word.substr(first + 1, second - first - 1)) &&
         IsTokenAlphabet(word.substr(second + 1));
}

// A credential after an authentication scheme word, anywhere in the text
// (an error reply that echoes a request header), when it has the shape of
// that scheme's credentials: "Basic Connection1" and "Bearer token expired"
// are words, not credentials.
std::string MaskSchemeCredentials(const std::string& text) {
  static const RE2 scheme(R"re((?i)\b(basic|bearer)[ \t]+([A-Za-z0-9._~+/-]+=*))re");
  std::string out;
  re2::StringPiece rest(text);
  re2::StringPiece word, credential;
  const char* copied = text.data();  // everything before this is in `out`
  while (RE2::FindAndConsume(&rest, scheme, &word, &credential)) {
    std::string_view value(credential.data(), credential.size());
    bool basic = word.size() == 5;
    if (basic ? !IsBasicCredential(value) : !IsBearerToken(value)) {
      // A word, not a credential: look again from it, as it may be a scheme
      // word itself ("Bearer Bearer <credential>").
      rest = re2::StringPiece(credential.data(), static_cast<size_t>(text.data() + text.size() - credential.data()));
      continue;
    }
    out.append(copied, credential.data());
    out += kPrivateDataPlaceholder;
    copied = credential.data() + credential.size();
  }
  out.append(copied, text.data() + text.size());
  return out;
}

// A secret known by value. When `before` or `after` is set, the secret is
// masked only where they stand around it, as they are (a short proxy
// password inside its URL's user information).
struct KnownValue {
  std::string before;
  std::string value;
  std::string after;
  bool operator==(const KnownValue&) const = default;
};

// The secrets known by value, longest first (so that a secret holding
// another is masked whole).
struct KnownValues {
  std::mutex mutex;
  std::vector<KnownValue> values;
};

KnownValues& Known() {
  static KnownValues known;
  return known;
}

void AddKnown(KnownValue known_value) {
  KnownValues& known = Known();
  std::lock_guard lock(known.mutex);
  if (std::find(known.values.begin(), known.values.end(), known_value) != known.values.end()) return;
  known.values.push_back(std::move(known_value));
  std::stable_sort(known.values.begin(), known.values.end(),
                   [](const KnownValue& a, const KnownValue& b) { return a.value.size() > b.value.size(); });
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The number `digits` hex digits at `at` spell, or -1.
long HexAt(std::string_view text, size_t at, size_t digits) {
  if (at + digits > text.size()) return -1;
  long number = 0;
  for (size_t i = 0; i < digits; ++i) {
    int digit = HexDigit(text[at + i]);
    if (digit < 0) return -1;
    number = number * 16 + digit;
  }
  return number;
}

// The code point of the UTF-8 sequence at `at` and its length; a byte that
// starts no valid sequence is a sequence of one, with no code point (-1).
std::pair<long, size_t> CodePointAt(std::string_view text, size_t at) {
  auto byte = static_cast<unsigned char>(text[at]);
  if (byte < 0x80) return {byte, 1};
  size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 0;
  if (length == 0 || byte >= 0xF8 || at + length > text.size()) return {-1, 1};
  long point = byte & (0x3F >> (length - 1));
  for (size_t i = 1; i < length; ++i) {
    auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return {-1, 1};
    point = (point << 6) | (next & 0x3F);
  }
  return {point, length};
}

// How a JSON string writes a character with a short escape, or 0.
char ShortEscape(char c) {
  switch (c) {
    case '"':
      return '"';
    case '\\':
      return '\\';
    case '/':
      return '/';
    case '\b':
      return 'b';
    case '\f':
      return 'f';
    case '\n':
      return 'n';
    case '\r':
      return 'r';
    case '\t':
      return 't';
    default:
      return 0;
  }
}

// Where `value` ends in `text` when it starts at `at`, each of its
// characters as it is, percent-encoded (either case of hex) or escaped as
// JSON escapes it; npos when it is not there.
size_t EncodedEnd(std::string_view text, size_t at, std::string_view value) {
  size_t i = 0;
  while (i < value.size()) {
    if (at >= text.size()) return std::string_view::npos;
    if (text[at] == value[i]) {
      ++at, ++i;
    } else if (text[at] == '%' && HexAt(text, at + 1, 2) == static_cast<unsigned char>(value[i])) {
      at += 3, ++i;
    } else if (text[at] == '\\' && at + 1 < text.size() && text[at + 1] == 'u') {
      auto [point, length] = CodePointAt(value, i);
      long unit = HexAt(text, at + 2, 4);
      if (point < 0 || unit < 0) return std::string_view::npos;
      if (point < 0x10000) {
        if (unit != point) return std::string_view::npos;
        at += 6;
      } else {
        long high = 0xD800 + ((point - 0x10000) >> 10), low = 0xDC00 + ((point - 0x10000) & 0x3FF);
        if (unit != high || text.substr(at + 6, 2) != "\\u" || HexAt(text, at + 8, 4) != low) {
          return std::string_view::npos;
        }
        at += 12;
      }
      i += length;
    } else if (text[at] == '\\' && at + 1 < text.size() && ShortEscape(value[i]) != 0 &&
               text[at + 1] == ShortEscape(value[i])) {
      at += 2, ++i;
    } else {
      return std::string_view::npos;
    }
  }
  return at;
}

// Masks one known value wherever it stands; `encoded` says whether the text
// holds a "%" or a backslash, without which the value can only stand as it is.
void MaskKnown(std::string& text, const KnownValue& known, bool encoded) {
  const char first = known.before.empty() ? known.value[0] : known.before[0];
  auto candidate = [&](size_t from) {
    if (!encoded || !known.before.empty()) return text.find(first, from);
    for (size_t at = from; at < text.size(); ++at) {
      if (text[at] == first || text[at] == '%' || text[at] == '\\') return at;
    }
    return std::string::npos;
  };
  for (size_t at = candidate(0); at != std::string::npos; at = candidate(at)) {
    std::string_view view(text);
    size_t start = at + known.before.size();
    size_t end = std::string_view::npos;
    if (view.substr(at, known.before.size()) == known.before) end = EncodedEnd(view, start, known.value);
    if (end == std::string_view::npos || view.substr(end, known.after.size()) != known.after) {
      ++at;
      continue;
    }
    text.replace(start, end - start, kPrivateDataPlaceholder);
    at = start + kPrivateDataPlaceholder.size() + known.after.size();
  }
}

}  // namespace

void MaskValue(std::string_view token) {
  if (size_t blank = token.rfind(' '); blank != std::string_view::npos) token.remove_prefix(blank + 1);
  MaskSecret(token);
}

void MaskSecret(std::string_view secret) {
  if (secret.size() < kShortestMaskedValue) return;
  AddKnown({.value = std::string(secret)});
}

void MaskSecretBetween(std::string_view before, std::string_view secret, std::string_view after) {
  if (secret.empty() || (before.empty() && after.empty())) return;
  AddKnown({.before = std::string(before), .value = std::string(secret), .after = std::string(after)});
}

std::string MaskKnownValues(std::string text) {
  KnownValues& known = Known();
  std::lock_guard lock(known.mutex);
  if (known.values.empty()) return text;
  const bool encoded = text.find_first_of("%\\") != std::string::npos;
  for (const KnownValue& value : known.values) MaskKnown(text, value, encoded);
  return text;
}

std::string Sanitize(std::string_view text) {
  std::string out(text);
  const Rule* rules = Rules();
  RE2::GlobalReplace(&out, rules[0].pattern, rules[0].rewrite);
  out = MaskURLPasswords(std::move(out));
  for (int i = 1; i < kRuleCount; ++i) RE2::GlobalReplace(&out, rules[i].pattern, rules[i].rewrite);
  return MaskKnownValues(MaskSchemeCredentials(out));
}

}  // namespace qn::sdk::trace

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

constexpr int kRuleCount = 4;

const Rule* Rules() {
  static const Rule rules[kRuleCount] = {
      {RE2(R"re((?mi)^(authorization|proxy-authorization|x-auth[^\s:]*|cookie|set-cookie)[ \t]*:.*)re"),
       R"(\1: [PRIVATE DATA HIDDEN])"},
      // The password of a URL's user information: scheme://user:password@host.
      {RE2(R"re((?i)\b([a-z][a-z0-9+.-]*://[^\s/?#@:]*):[^\s/?#@]*@)re"), R"(\1:[PRIVATE DATA HIDDEN]@)"},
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

// The secrets known by value, longest first (so that a secret holding
// another is masked whole).
struct KnownValues {
  std::mutex mutex;
  std::vector<std::string> values;
};

KnownValues& Known() {
  static KnownValues known;
  return known;
}

}  // namespace

void MaskValue(std::string_view token) {
  if (size_t blank = token.rfind(' '); blank != std::string_view::npos) token.remove_prefix(blank + 1);
  if (token.size() < kShortestMaskedValue) return;
  KnownValues& known = Known();
  std::lock_guard lock(known.mutex);
  if (std::find(known.values.begin(), known.values.end(), token) != known.values.end()) return;
  known.values.emplace_back(token);
  std::stable_sort(known.values.begin(), known.values.end(),
                   [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
}

std::string MaskKnownValues(std::string text) {
  KnownValues& known = Known();
  std::lock_guard lock(known.mutex);
  for (const std::string& value : known.values) {
    for (size_t at = text.find(value); at != std::string::npos; at = text.find(value, at)) {
      text.replace(at, value.size(), kPrivateDataPlaceholder);
      at += kPrivateDataPlaceholder.size();
    }
  }
  return text;
}

std::string Sanitize(std::string_view text) {
  std::string out(text);
  const Rule* rules = Rules();
  for (int i = 0; i < kRuleCount; ++i) RE2::GlobalReplace(&out, rules[i].pattern, rules[i].rewrite);
  return MaskKnownValues(MaskSchemeCredentials(out));
}

}  // namespace qn::sdk::trace

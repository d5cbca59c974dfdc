// Credential masking. The rules run one after another, each on the result
// of the one before. A parameter value runs to the next "&" or to the very
// end of the text, and a JSON member whose name goes on with an underscore
// after the word (refresh_token_expiration) is kept.
#include "sdk/trace/sanitize.h"

#include <re2/re2.h>

namespace qn::sdk::trace {
namespace {

struct Rule {
  RE2 pattern;
  std::string rewrite;
};

const Rule* Rules() {
  static const Rule rules[] = {
      {RE2(R"re((?mi)^(authorization|proxy-authorization|x-auth[^\s:]*|cookie|set-cookie)[ \t]*:.*)re"),
       R"(\1: [PRIVATE DATA HIDDEN])"},
      {RE2(R"re((?i)(password|token|apikey|api_key|passcode|secret)=[^&]*(&|$))re"), R"(\1=[PRIVATE DATA HIDDEN]\2)"},
      // A member name's quotes are never escaped ones: a string value that
      // holds \"token\": must not shift the match onto the members after it.
      {RE2(R"re((?i)(^|[^\\])"([^"]*(?:password|token|apikey|api_key|passcode|secret)(?:[^"_]*[^"_\\])?)"\s*:\s*"(?:[^"\\\n]|\\.)*"?)re"),
       R"(\1"\2":"[PRIVATE DATA HIDDEN]")"},
  };
  return rules;
}

// A credential after an authentication scheme word, anywhere in the text
// (an error reply that echoes a request header). A plain lower-case word
// ("Bearer token expired") is a sentence, not a credential.
bool LooksLikeCredential(std::string_view word) {
  if (word.size() < 8) return false;
  for (char c : word)
    if (c < 'a' || c > 'z') return true;
  return false;
}

std::string MaskSchemeCredentials(const std::string& text) {
  static const RE2 scheme(R"re((?i)\b(?:basic|bearer)[ \t]+([A-Za-z0-9._~+/-]+=*))re");
  std::string out;
  re2::StringPiece rest(text);
  re2::StringPiece credential;
  const char* copied = text.data();  // everything before this is in `out`
  while (RE2::FindAndConsume(&rest, scheme, &credential)) {
    if (!LooksLikeCredential(std::string_view(credential.data(), credential.size()))) {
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

}  // namespace

std::string Sanitize(std::string_view text) {
  std::string out(text);
  const Rule* rules = Rules();
  for (int i = 0; i < 3; ++i) RE2::GlobalReplace(&out, rules[i].pattern, rules[i].rewrite);
  return MaskSchemeCredentials(out);
}

}  // namespace qn::sdk::trace

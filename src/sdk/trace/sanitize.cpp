// Credential masking of HTTP dumps. The three rules run one after another,
// each on the result of the one before, and their quirks are deliberate:
// only "Authorization" with that exact case is a header to mask, a parameter
// value runs to the next "&" or to the very end of the text, and a JSON
// member whose name goes on with an underscore after the word is kept.
#include <re2/re2.h>

#include "sdk/trace/printer.h"

namespace qn::sdk::trace {
namespace {

struct Rule {
  RE2 pattern;
  std::string rewrite;
};

const Rule* Rules() {
  static const Rule rules[] = {
      {RE2(R"re((?m)^(Authorization|X-Auth\S*): .*)re"), R"(\1: [PRIVATE DATA HIDDEN])"},
      {RE2(R"re((?i)(password|token|apikey|passcode)=[^&]*(&|$))re"), R"(\1=[PRIVATE DATA HIDDEN]\2)"},
      {RE2(R"re((?i)"([^"]*(password|token|apikey)[^"_]*)":\s*"[^\,]*")re"), R"("\1":"[PRIVATE DATA HIDDEN]")"},
  };
  return rules;
}

}  // namespace

std::string Sanitize(std::string_view text) {
  std::string out(text);
  const Rule* rules = Rules();
  for (int i = 0; i < 3; ++i) RE2::GlobalReplace(&out, rules[i].pattern, rules[i].rewrite);
  return out;
}

}  // namespace qn::sdk::trace

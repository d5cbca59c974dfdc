#include "sdk/cli/suggestion.h"
#include "sdk/text/ascii_case.h"

#include <algorithm>
#include <cctype>

namespace qn::sdk::cli {
namespace {

using text::AsciiLower;

// Edits (insert, delete, replace, swap of neighbours) from `a` to `b`,
// letter case ignored.
size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t cost = AsciiLower(a[i - 1]) == AsciiLower(b[j - 1]) ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      if (i > 1 && j > 1 && AsciiLower(a[i - 1]) == AsciiLower(b[j - 2]) &&
          AsciiLower(a[i - 2]) == AsciiLower(b[j - 1])) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

bool StartsWith(std::string_view word, std::string_view prefix) {
  if (prefix.size() > word.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    if (AsciiLower(word[i]) != AsciiLower(prefix[i])) return false;
  }
  return true;
}

}  // namespace

std::optional<std::string> ClosestWord(std::string_view typed, const std::vector<std::string_view>& known) {
  if (typed.empty()) return std::nullopt;
  // One slip in a short word, two in a longer one; more makes another word.
  const size_t allowed = typed.size() <= 4 ? 1 : 2;
  std::optional<std::string> best;
  size_t best_distance = allowed + 1;
  for (std::string_view word : known) {
    size_t distance = EditDistance(typed, word);
    if (distance < best_distance) {
      best_distance = distance;
      best = std::string(word);
    }
  }
  if (best) return best;
  // The beginning of a longer word ("--location" for "--location-name").
  if (typed.size() >= 3) {
    for (std::string_view word : known) {
      if (StartsWith(word, typed)) return std::string(word);
    }
  }
  return std::nullopt;
}

}  // namespace qn::sdk::cli

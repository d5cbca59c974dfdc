// The word a user probably meant when they typed one that is not known: the
// known word closest to it by edit distance (a swap of two neighbours counts
// as one edit), or the one it begins, as long as it is close enough to be a
// slip rather than another word.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qn::sdk::cli {

// The closest of `known` to `typed`, the first of them on a tie; none when
// nothing is close.
std::optional<std::string> ClosestWord(std::string_view typed, const std::vector<std::string_view>& known);

}  // namespace qn::sdk::cli

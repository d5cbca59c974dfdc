// How many console columns a text takes, and the colour sequences that take
// none. Tables align their columns with these.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace qn::sdk::terminal {

// Columns taken by one code point: 0 for NUL and for combining and other
// zero-width characters (the joiners and the soft hyphen among them), 2 for
// the classic wide ranges (U+1100 to U+115F, U+2E80 to U+A4CF but U+303F,
// Hangul syllables, ...) and the East Asian wide and fullwidth characters of
// the current Unicode version (emoji shown as pictures among them), 1 for
// everything else (control characters and ambiguous-width characters
// included: terminals here have no East Asian code pages).
int CodePointWidth(char32_t code_point);

// Columns taken by a UTF-8 text; every invalid byte counts as one
// replacement character.
std::size_t DisplayWidth(std::string_view text);

// The text without the SGR and erase-line sequences that colours produce.
std::string StripColors(std::string_view text);

// DisplayWidth of the text once its colour sequences are removed.
std::size_t VisibleWidth(std::string_view text);

// The text when its VisibleWidth is at most `columns`; otherwise its longest
// beginning that leaves one column free, followed by "…" (colour sequences
// are kept whole and take no column).
std::string CutToWidth(std::string_view text, std::size_t columns);

// Appends CutToWidth(text, columns) to `out` and returns its VisibleWidth,
// measuring the text once where it fits.
std::size_t AppendCutToWidth(std::string& out, std::string_view text, std::size_t columns);

}  // namespace qn::sdk::terminal

// Lines up tab-separated cells, as help output needs: in each run of
// consecutive lines that have a cell in a column, the cell is padded with
// blanks to the widest cell of that run plus the padding. The text after a
// line's last tab is written as it stands; lines without tabs end every run
// and are written unchanged. Widths count characters (UTF-8 code points).
#pragma once

#include <string>
#include <string_view>

namespace qn::sdk::cli {

struct AlignerOptions {
  int min_width = 1;
  int tab_width = 8;  // only matters for padding with tabs, which help output never does
  int padding = 2;
};

std::string AlignColumns(std::string_view text, const AlignerOptions& options = {});

}  // namespace qn::sdk::cli

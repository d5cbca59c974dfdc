// PrintableTable: left-aligned columns separated by blanks, a bold header
// line and the first cell of every data row in bold cyan. Widths are counted
// in console columns, colour sequences excluded; a cell line is shown at
// most kMaxCellWidth columns wide.
#pragma once

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/terminal/ui.h"

namespace qn::sdk::terminal {

class PrintableTable : public Table {
 public:
  // The widest a line of a cell is shown; a wider one is cut and ends in
  // "…". Every line of a column is padded to the column's widest, so one
  // huge value would otherwise multiply the whole table's output.
  static constexpr std::size_t kMaxCellWidth = 1024;

  PrintableTable(std::ostream& writer, std::vector<std::string> headers);

  // Queues a row; a cell holding line breaks spreads over several lines.
  void Add(std::vector<std::string> row) override;
  // Writes the header line (the first time only) and the queued rows.
  void Print() override;

 private:
  // A line of a cell, cut to kMaxCellWidth, measured once as it is queued.
  struct Cell {
    std::size_t end;    // where its text ends in text_
    std::size_t width;  // its visible width
  };

  void AddLine(std::string_view text);
  void WriteCell(std::string& line, std::string_view text, std::size_t width, std::size_t column) const;

  std::ostream& writer_;
  std::vector<std::string> headers_;
  bool header_printed_ = false;
  std::vector<std::size_t> max_sizes_;
  // The queued table lines: the text of every cell one after another, the
  // cells in order, and the index of each line's first cell.
  std::string text_;
  std::vector<Cell> cells_;
  std::vector<std::size_t> row_starts_;
};

}  // namespace qn::sdk::terminal

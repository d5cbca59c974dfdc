/*
 * Collects rows and prints them as aligned columns under a header that is written once. Add breaks
 * a row with multi-line cells into physical rows and shortens long lines; Print measures
 * everything pending, writes it in one piece and empties the list. Column widths carry over
 * between prints and only grow, so later batches never get narrower columns.
 */
#include "sdk/terminal/printable_table.h"

#include <algorithm>

#include "sdk/terminal/color.h"
#include "sdk/terminal/display_width.h"

namespace qn::sdk::terminal {
namespace {

// The lines of a cell: an empty cell is one empty line, and a cell ending in
// a line break has an empty last line.
std::vector<std::string_view> SplitLines(std::string_view cell) {
  std::vector<std::string_view> lines;
  while (true) {
    std::size_t at = cell.find('\n');
    lines.push_back(cell.substr(0, at));
    if (at == std::string_view::npos) return lines;
    cell.remove_prefix(at + 1);
  }
}

}  // namespace

// The widths are sized from headers_ because the parameter has already been moved from. The stream
// must outlive the table.
PrintableTable::PrintableTable(std::ostream& writer, std::vector<std::string> headers)
    : writer_(writer), headers_(std::move(headers)), max_sizes_(headers_.size(), 0) {}

// The cells "a\nb" and "x" become the rows {a, x} and {b, ""}: the blanks keep later columns in
// place. The views in `cells` point into `row`, so CutToWidth's own strings are what gets stored.
void PrintableTable::Add(std::vector<std::string> row) {
  std::vector<std::vector<std::string_view>> cells;
  cells.reserve(row.size());
  std::size_t height = 0;
  for (const auto& cell : row) {
    cells.push_back(SplitLines(cell));
    height = std::max(height, cells.back().size());
  }
  for (std::size_t i = 0; i < height; ++i) {
    std::vector<std::string> physical;
    physical.reserve(cells.size());
    for (const auto& lines : cells) physical.push_back(i < lines.size() ? CutToWidth(lines[i], kMaxCellWidth) : "");
    rows_.push_back(std::move(physical));
  }
}

void PrintableTable::Measure(const std::vector<std::string>& row) {
  // Cells beyond the headers have no column: they are printed unpadded.
  std::size_t columns = std::min(row.size(), max_sizes_.size());
  for (std::size_t j = 0; j < columns; ++j) max_sizes_[j] = std::max(max_sizes_[j], VisibleWidth(row[j]));
}

void PrintableTable::WriteCell(std::string& line, std::string_view text, std::size_t column) const {
  line += text;
  // The last header column and anything beyond it get no padding; this test also keeps max_sizes_
  // from being read past its end.
  if (column + 1 < headers_.size()) {
    // Colour codes take up bytes but no columns, so a coloured "abc" in a column 8 wide still gets
    // 5 spaces before the gap.
    std::size_t width = VisibleWidth(text);
    if (width < max_sizes_[column]) line.append(max_sizes_[column] - width, ' ');
  }
  line += "   ";
}

void PrintableTable::Print() {
  // Widths must be final before the first cell is written.
  for (const auto& row : rows_) Measure(row);
  Measure(headers_);

  std::string out;
  if (!header_printed_) {
    for (std::size_t j = 0; j < headers_.size(); ++j) WriteCell(out, HeaderColor(headers_[j]), j);
    out += '\n';
    header_printed_ = true;
  }
  for (const auto& row : rows_) {
    for (std::size_t j = 0; j < row.size(); ++j) {
      WriteCell(out, j == 0 ? TableContentHeaderColor(row[j]) : row[j], j);
    }
    out += '\n';
  }
  rows_.clear();
  writer_ << out;
  writer_.flush();
}

}  // namespace qn::sdk::terminal

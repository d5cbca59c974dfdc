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

// Output is handed to the stream in pieces of about this size.
constexpr std::size_t kWriteChunk = 64 << 10;

}  // namespace

// The widths are sized from headers_ because the parameter has already been moved from. The stream
// must outlive the table.
PrintableTable::PrintableTable(std::ostream& writer, std::vector<std::string> headers)
    : writer_(writer), headers_(std::move(headers)), max_sizes_(headers_.size(), 0) {}

void PrintableTable::AddLine(std::string_view text) {
  const std::size_t column = cells_.size() - row_starts_.back();
  const std::size_t width = AppendCutToWidth(text_, text, kMaxCellWidth);
  cells_.push_back({text_.size(), width});
  // Cells beyond the headers have no column: they are printed unpadded.
  if (column < max_sizes_.size()) max_sizes_[column] = std::max(max_sizes_[column], width);
}

void PrintableTable::Add(std::vector<std::string> row) {
  // A row of one-line cells is the common case: no lines to split.
  if (std::none_of(row.begin(), row.end(), [](const std::string& cell) { return cell.contains('\n'); })) {
    row_starts_.push_back(cells_.size());
    for (const auto& cell : row) AddLine(cell);
    return;
  }
  std::vector<std::vector<std::string_view>> cells;
  cells.reserve(row.size());
  std::size_t height = 0;
  for (const auto& cell : row) {
    cells.push_back(SplitLines(cell));
    height = std::max(height, cells.back().size());
  }
  for (std::size_t i = 0; i < height; ++i) {
    row_starts_.push_back(cells_.size());
    for (const auto& lines : cells) AddLine(i < lines.size() ? lines[i] : std::string_view());
  }
}

void PrintableTable::WriteCell(std::string& line, std::string_view text, std::size_t width,
                               std::size_t column) const {
  line += text;
  if (column + 1 < headers_.size() && width < max_sizes_[column]) line.append(max_sizes_[column] - width, ' ');
  line += "   ";
}

void PrintableTable::Print() {
  std::vector<std::size_t> header_widths;
  header_widths.reserve(headers_.size());
  for (std::size_t j = 0; j < headers_.size(); ++j) {
    header_widths.push_back(VisibleWidth(headers_[j]));
    max_sizes_[j] = std::max(max_sizes_[j], header_widths.back());
  }

  // Each line is formatted as it is written: no padded copy of the table.
  std::string out;
  auto flush = [&] {
    writer_ << out;
    out.clear();
  };
  if (!header_printed_) {
    for (std::size_t j = 0; j < headers_.size(); ++j) WriteCell(out, HeaderColor(headers_[j]), header_widths[j], j);
    out += '\n';
    header_printed_ = true;
  }
  std::size_t text_start = 0;
  for (std::size_t r = 0; r < row_starts_.size(); ++r) {
    const std::size_t first = row_starts_[r];
    const std::size_t last = r + 1 < row_starts_.size() ? row_starts_[r + 1] : cells_.size();
    for (std::size_t i = first; i < last; ++i) {
      const std::string_view text = std::string_view(text_).substr(text_start, cells_[i].end - text_start);
      text_start = cells_[i].end;
      const std::size_t column = i - first;
      if (column == 0) {
        WriteCell(out, TableContentHeaderColor(text), cells_[i].width, column);
      } else {
        WriteCell(out, text, cells_[i].width, column);
      }
    }
    out += '\n';
    if (out.size() >= kWriteChunk) flush();
  }
  flush();
  text_.clear();
  text_.shrink_to_fit();
  cells_.clear();
  cells_.shrink_to_fit();
  row_starts_.clear();
  row_starts_.shrink_to_fit();
  writer_.flush();
}

}  // namespace qn::sdk::terminal

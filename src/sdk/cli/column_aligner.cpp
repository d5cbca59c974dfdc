#include "sdk/cli/column_aligner.h"

#include <algorithm>
#include <vector>

namespace qn::sdk::cli {
namespace {

struct Cell {
  std::string_view text;
  int width;
};

// A line's cells, [first, first + count) of the text's cells; every
// cell but the last ended with a tab. `ends_line` is false only for
// unterminated text at the very end.
struct Line {
  size_t first = 0;
  size_t count = 0;
  bool ends_line = true;
};

int CodePoints(std::string_view text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(),
                                        [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The cells of every line in one list, so that a line costs no list of its own.
struct Cells {
  std::vector<Line> lines;
  std::vector<Cell> cells;

  const Cell& At(const Line& line, size_t column) const { return cells[line.first + column]; }
};

Cells SplitLines(std::string_view text) {
  Cells split;
  split.lines.reserve(64);  // help texts have a few dozen lines and rarely grow these
  split.cells.reserve(128);
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view body = text.substr(0, end);
    Line line{.first = split.cells.size(), .count = 0, .ends_line = end != std::string_view::npos};
    while (true) {
      size_t tab = body.find('\t');
      std::string_view cell = body.substr(0, tab);
      split.cells.push_back({cell, CodePoints(cell)});
      ++line.count;
      if (tab == std::string_view::npos) break;
      body.remove_prefix(tab + 1);
    }
    split.lines.push_back(line);
    text.remove_prefix(line.ends_line ? end + 1 : text.size());
  }
  return split;
}

class Aligner {
 public:
  Aligner(const Cells& split, const AlignerOptions& options)
      : split_(split), lines_(split.lines), options_(options) {}

  std::string Run() {
    Format(0, lines_.size());
    return std::move(out_);
  }

 private:
  static size_t Columns(const Line& line) { return line.count - 1; }

  // Lines [from, to) share the column widths found so far; a run of lines
  // with one more column opens a block whose width is settled before the
  // lines inside it are formatted.
  void Format(size_t from, size_t to) {
    size_t column = widths_.size();
    for (size_t at = from; at < to; ++at) {
      if (column >= Columns(lines_[at])) continue;
      Write(from, at);
      from = at;
      int width = options_.min_width;
      for (; at < to && column < Columns(lines_[at]); ++at)
        width = std::max(width, split_.At(lines_[at], column).width + options_.padding);
      widths_.push_back(width);
      Format(from, at);
      widths_.pop_back();
      from = at;  // the line at `at` has no cell in this column: the loop steps over it
    }
    Write(from, to);
  }

  void Write(size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
      const Line& line = lines_[i];
      for (size_t j = 0; j < line.count; ++j) {
        const Cell& cell = split_.At(line, j);
        out_ += cell.text;
        if (j < widths_.size()) out_.append(std::max(0, widths_[j] - cell.width), ' ');
      }
      if (line.ends_line) out_ += '\n';
    }
  }

  const Cells& split_;
  const std::vector<Line>& lines_;
  const AlignerOptions& options_;
  std::vector<int> widths_;
  std::string out_;
};

}  // namespace

std::string AlignColumns(std::string_view text, const AlignerOptions& options) {
  const Cells split = SplitLines(text);
  return Aligner(split, options).Run();
}

}  // namespace qn::sdk::cli

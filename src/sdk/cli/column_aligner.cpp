#include "sdk/cli/column_aligner.h"

#include <algorithm>
#include <vector>

namespace qn::sdk::cli {
namespace {

struct Cell {
  std::string_view text;
  int width;
};

// A line's cells; every cell but the last ended with a tab. `ends_line` is
// false only for unterminated text at the very end.
struct Line {
  std::vector<Cell> cells;
  bool ends_line = true;
};

int CodePoints(std::string_view text) {
  return static_cast<int>(std::count_if(text.begin(), text.end(),
                                        [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::vector<Line> SplitLines(std::string_view text) {
  std::vector<Line> lines;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view body = text.substr(0, end);
    Line line;
    line.ends_line = end != std::string_view::npos;
    while (true) {
      size_t tab = body.find('\t');
      std::string_view cell = body.substr(0, tab);
      line.cells.push_back({cell, CodePoints(cell)});
      if (tab == std::string_view::npos) break;
      body.remove_prefix(tab + 1);
    }
    lines.push_back(std::move(line));
    text.remove_prefix(line.ends_line ? end + 1 : text.size());
  }
  return lines;
}

class Aligner {
 public:
  Aligner(const std::vector<Line>& lines, const AlignerOptions& options) : lines_(lines), options_(options) {}

  std::string Run() {
    Format(0, lines_.size());
    return std::move(out_);
  }

 private:
  static size_t Columns(const Line& line) { return line.cells.size() - 1; }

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
        width = std::max(width, lines_[at].cells[column].width + options_.padding);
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
      for (size_t j = 0; j < line.cells.size(); ++j) {
        out_ += line.cells[j].text;
        if (j < widths_.size()) out_.append(std::max(0, widths_[j] - line.cells[j].width), ' ');
      }
      if (line.ends_line) out_ += '\n';
    }
  }

  const std::vector<Line>& lines_;
  const AlignerOptions& options_;
  std::vector<int> widths_;
  std::string out_;
};

}  // namespace

std::string AlignColumns(std::string_view text, const AlignerOptions& options) {
  std::vector<Line> lines = SplitLines(text);
  return Aligner(lines, options).Run();
}

}  // namespace qn::sdk::cli

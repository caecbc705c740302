// SPDX-License-Identifier: MIT
#include "inspect/aligned_rows.h"

#include <algorithm>

#include "inspect/fit_width.h"

namespace {

// Lays out a table in two passes: AlignedRows first widens each column to its heading and cells,
// then builds the lines with Padded and TrimEnd, so no line can be made before all the rows are
// measured.
constexpr char kIndent[] = "  ";
constexpr char kGap[] = "  ";

std::string Padded(const std::string& cell, std::size_t width, bool right_aligned) {
  // The min keeps the unsigned subtraction from wrapping: at width 5, a cell of 3 columns gets 2
  // blanks and one of 7 gets none.
  std::string padding(width - std::min(width, ColumnsOf(cell)), ' ');
  return right_aligned ? padding + cell : cell + padding;
}

void TrimEnd(std::string& line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
}

}  // namespace

std::string AlignedRows(const std::vector<Column>& columns, const std::vector<Row>& rows) {
  std::vector<std::size_t> widths;
  for (const Column& c : columns) widths.push_back(c.heading.size());
  for (const Row& row : rows)
    for (std::size_t i = 0; i < row.cells.size() && i < widths.size(); ++i)
      widths[i] = std::max(widths[i], ColumnsOf(row.cells[i]));

  auto line_of = [&](const std::vector<std::string>& cells, const std::string& note) {
    std::string line = kIndent;
    // Cells beyond the last column are dropped; a shorter row simply stops, and its note follows
    // its last cell.
    for (std::size_t i = 0; i < cells.size() && i < columns.size(); ++i) {
      if (i > 0) line += kGap;
      line += Padded(cells[i], widths[i], columns[i].right_aligned);
    }
    if (!note.empty()) line += kGap + note;
    TrimEnd(line);
    return line + "\n";
  };

  std::vector<std::string> headings;
  for (const Column& c : columns) headings.push_back(c.heading);
  std::string text = line_of(headings, "");
  for (const Row& row : rows) text += line_of(row.cells, row.note);
  return text;
}

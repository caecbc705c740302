// SPDX-License-Identifier: MIT
// Aligned rows: the inspector's listings of fields and of table entries, one row
// per field or entry, each column as wide as its widest cell.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct Column {
  std::string heading;
  bool right_aligned = false;  // numbers line up on their last digit
};

// A row of cells, one per column. A note row has cells for the first two columns
// only, then free text that is not aligned (a run of folded entries, say).
struct Row {
  std::vector<std::string> cells;
  std::string note;
};

// The heading line and the rows, each indented by two spaces, columns two spaces
// apart, with no blanks at the ends of the lines.
std::string AlignedRows(const std::vector<Column>& columns, const std::vector<Row>& rows);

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

// One entry of a table in a record file: its number (from 1), where it starts, the
// cells of its fields, and the cells a record or entry of zeros would show.
struct TableEntry {
  std::size_t number;
  std::size_t offset;
  std::vector<std::string> cells;
};

// A way in which an entry counts as empty: it shows `cells`, described as `what`.
struct EmptyForm {
  std::vector<std::string> cells;
  std::string what;
};

// The table's entries as rows under the columns "#" and "OFFSET" and `columns`;
// each run of entries that show one of the empty forms becomes a single note row,
// "5 .. 30  1417  26 entries, all fields zero".
std::string TableRows(const std::vector<Column>& columns, const std::vector<TableEntry>& entries,
                      const std::vector<EmptyForm>& empty_forms);

// Aligned rows and the folding of runs of empty table entries.

#include "inspect/aligned_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(AlignedRows, ColumnsAsWideAsTheirWidestCellAndNoTrailingBlanks) {
  std::string text =
      AlignedRows({{"N", true}, {"NAME"}, {"V"}},
                  {{{"7", "Word0", "1"}, ""}, {{"1340", "B", ""}, ""}, {{"9", "X"}, "a note"}});
  EXPECT_EQ(text,
            "     N  NAME   V\n"
            "     7  Word0  1\n"
            "  1340  B\n"
            "     9  X      a note\n");
}

TableEntry Entry(std::size_t number, std::string cell) {
  return {number, 100 + 10 * number, {std::move(cell)}};
}

// Runs of one empty form fold into one note each; two different forms next to each
// other stay apart, and a lone empty entry is one note of one entry.
TEST(TableRows, RunsOfEachEmptyFormFoldIntoOneLine) {
  std::vector<TableEntry> entries = {Entry(1, "zero"),  Entry(2, "zero"), Entry(3, "used"),
                                     Entry(4, "blank"), Entry(5, "zero"), Entry(6, "zero"),
                                     Entry(7, "zero")};
  std::string text =
      TableRows({{"F"}}, entries, {{{"zero"}, "all fields zero"}, {{"blank"}, "blank"}});
  EXPECT_EQ(text,
            "       #  OFFSET  F\n"
            "  1 .. 2     110  2 entries, all fields zero\n"
            "       3     130  used\n"
            "       4     140  1 entry, blank\n"
            "  5 .. 7     150  3 entries, all fields zero\n");
}

}  // namespace

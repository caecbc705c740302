// SPDX-License-Identifier: MIT
// Aligned rows: columns as wide as their cells.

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

}  // namespace

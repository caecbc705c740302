// SPDX-License-Identifier: MIT
// The page's console keeps its 80 x 25 screen here, cell by cell, and the plain
// transcript of the run beside it; the page draws the cells in a grid of its own.
#pragma once

#include <string_view>

// Writes the text of a run's end (a run-time error line, "^C") at the cursor and
// into the transcript, as it goes to standard output on the other hosts.
void PageScreenWriteFinalText(std::string_view final_text);

// SPDX-License-Identifier: MIT
// The run's console: WriteAt, the only routine through which the run writes text to
// it, and the console given back at the end of the run.
#pragma once

#include <cstdint>

#include "rules/counted_text.h"
#include "run/call_site.h"

// Moves the cursor to `column`, `row` (a position outside the screen leaves it where
// it is), clears to the end of that row in the current colours and writes `text`
// there; the cursor ends just after it. The write is checked by the failure rule,
// and a keyboard break typed before it is acted on once it has reached the screen.
void WriteAt(std::uint8_t column, std::uint8_t row, const CountedText& text,
             CallSite where = CallSite::Current());

// The status line: row 24 from column 2, where each step says what it does.
inline constexpr std::uint8_t kStatusRow = 24;
inline constexpr std::uint8_t kStatusColumn = 2;

// Shows `text` as the status line, in place of the one before, by WriteAt; a failed
// write is located at `where`, the call that shows it.
void ShowStatus(const CountedText& text, CallSite where = CallSite::Current());

// As the run ends: acts on a keyboard break typed since the last console write
// (ActOnBreak, which gives the terminal back on its way out), or else sends what the
// console holds and gives the terminal back (ConsoleSendHeldAndRestore).
void ActOnBreakOrRestoreConsole();

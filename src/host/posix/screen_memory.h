// SPDX-License-Identifier: MIT
// What the run has drawn on the terminal's screen, so that it can be drawn again over
// whatever the shell printed while the run was stopped (Ctrl-Z, then fg).
//
// The run's layout is one text to a row, on rows 1 to 25, each written where its row
// was last cleared; that is what is remembered, with the colours it was drawn in, the
// colours of the last whole-screen clear, the current colours and the cursor. Colours
// are kept as their SGR parameters, 0 standing for the terminal's default.
//
// All of it is fixed-size state, and RedrawSequence composes into a fixed buffer
// without allocating, so a signal handler may call it when no recording call is
// under way.
#pragma once

#include <string_view>

// Whether the terminal erases in the current colours; where it does not, the redraw
// writes blanks in place of the erases that were made in colours of the run's own.
void RememberErasesInCurrentColours(bool erases);

// The whole screen was cleared in the current colours; the cursor is at 1, 1.
void RememberClear();

// The cursor was moved to `column`, `row` (a position on the screen).
void RememberGoTo(int column, int row);

// The cursor's row was cleared from the cursor to its end in the current colours.
void RememberClearToEndOfRow();

// `text` was written at the cursor, which ends just after it.
void RememberText(std::string_view text);

// The foreground or background colour was set to SGR parameter `parameter`.
void RememberForeground(int parameter);
void RememberBackground(int parameter);

// The bytes that draw the remembered screen again on a terminal in any state:
// attributes reset, the screen cleared, each remembered row, then the current colours
// and the cursor. Valid until the next call.
std::string_view RedrawSequence();

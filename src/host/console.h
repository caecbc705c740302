// SPDX-License-Identifier: MIT
// The text console of the run: 80 columns and at least 25 rows, addressed by column
// and row from 1 at the top-left corner.
//
// On a terminal the console draws with ECMA-48 sequences written straight to it, and
// no screen switching, so the screen stays as the run leaves it. Colours 0 to 15 are
// the DOS palette (15, bright white, is SGR 97; 0, black, is SGR 40). The console
// opens on the black background of the DOS console, so the first clear makes every
// cell of the layout black, as the text's background is, whatever the terminal's own
// colours. With NO_COLOR set and not empty, no colour is set at all: the same screen
// in the terminal's own colours. While the run owns a terminal in the foreground,
// typed keys are not echoed onto the layout; the terminal's settings are given back,
// and its attributes reset, on every way out.
//
// When standard output is no terminal, TERM is unset or "dumb", or the window is
// smaller than 80 x 25 when the console opens, there is no screen: each non-empty
// text written becomes one plain line, with no escape sequences, so a log or a pipe
// gets a readable transcript.
//
// The Windows console draws the same screen with the same sequences where it
// processes them, and through the console functions where it does not
// (host/windows/console.cc).
#pragma once

#include <cstdint>
#include <string_view>

#include "host/dos_errors.h"

// Takes the console over for the run.
void ConsoleOpen();

// Clears the whole screen in the current colours (the console's black before any is
// set); the cursor goes to column 1, row 1.
DosError ConsoleClear();

// Moves the cursor; a position outside the screen leaves it where it is. Held until
// the next ConsoleWrite, which sends it with the text.
void ConsoleGoTo(std::uint8_t column, std::uint8_t row);

// Clears from the cursor to the end of its row; the cursor does not move. Held until
// the next ConsoleWrite.
void ConsoleClearToEndOfRow();

// Writes `text` at the cursor, after whatever was held, in one write.
DosError ConsoleWrite(std::string_view text);

DosError ConsoleSetForeground(std::uint8_t colour);
DosError ConsoleSetBackground(std::uint8_t colour);

// Discards the keys typed ahead while the run owns the keyboard (a keyboard break).
void ConsoleDiscardTypedKeys();

// As the run ends: sends what is held, then gives the terminal back as ConsoleRestore
// does, keys typed ahead and all.
void ConsoleSendHeldAndRestore();

// Gives the terminal back: resets its attributes if the run drew on the screen, and
// restores the keyboard settings the run changed. Only async-signal-safe calls, so a
// signal handler may use it. The run draws no more after it.
void ConsoleRestore();

// SPDX-License-Identifier: MIT
// What the consoles of every host draw with: the layout's size and the ECMA-48
// sequences of a screen, with the DOS colours' SGR parameters. Only the host
// folders' consoles use it; the run above the host layer knows nothing of sequences.
//
// Every sequence is made in the caller's own small buffer, never on the heap: the
// console is written while the file area records fill the run's heap.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/dos_errors.h"

// Below this the layout does not fit, so the run writes the plain transcript.
inline constexpr int kLayoutColumns = 80;
inline constexpr int kLayoutRows = 25;

inline constexpr std::string_view kResetAttributes = "\x1b[0m";
// Cursor home, then the whole screen erased in the current colours.
inline constexpr std::string_view kClearScreen = "\x1b[H\x1b[2J";
inline constexpr std::string_view kClearToEndOfRow = "\x1b[K";

// The background of the DOS console the run's screen comes from: the blank screen is
// black before the first text is written, as the text's own background is.
inline constexpr std::uint8_t kConsoleBackground = 0;

// A row of the layout in blanks: what the run writes in place of an erase on a
// terminal that erases in its own colours rather than in the current ones.
inline constexpr std::array<char, kLayoutColumns> kBlankCells = [] {
  std::array<char, kLayoutColumns> cells{};
  cells.fill(' ');
  return cells;
}();
inline constexpr std::string_view kBlankRow(kBlankCells.data(), kBlankCells.size());

// Whether the terminal type `term` (TERM) erases the screen and rows in the current
// background colour. Only the types known to do so say yes: a terminal taken for one
// that does not would show the erased cells in its own background, while one taken
// the other way only gets its cells written.
bool ErasesInCurrentColours(std::string_view term);

// Whether `no_color`, the value of NO_COLOR (null when it is unset), asks for a screen
// without colours: it does when it is set and not empty.
bool ColoursRefused(const char* no_color);

// SGR parameter of a DOS colour (0 to 15) as the text's foreground or background.
int ForegroundSgrOf(std::uint8_t colour);
int BackgroundSgrOf(std::uint8_t colour);

// A sequence of a few bytes, made where it is used.
class ShortSequence {
 public:
  std::string_view view() const { return std::string_view(bytes_, length_); }
  void Append(std::string_view text);
  void AppendNumber(unsigned value);

 private:
  char bytes_[16];
  std::size_t length_ = 0;
};

// Selects the graphic rendition `parameter` (a colour, from the two above).
ShortSequence SgrSequence(int parameter);

// Moves the cursor to `column`, `row`, from 1 at the top-left corner.
ShortSequence CursorPositionSequence(unsigned column, unsigned row);

// Blanks the layout's 80 x 25 cells in the current colours by writing them, row by
// row, for a terminal that erases in its own colours; the cursor ends at 1, 1.
DosError WriteBlankLayout(DosError (*write_all)(std::string_view bytes));

// Writes `first` and then `second` through `write_all` in one write, put together on
// the stack; a pair too long for it (no text of the run is) goes in two.
DosError WriteJoined(std::string_view first, std::string_view second,
                     DosError (*write_all)(std::string_view bytes));

// Cursor moves and clears waiting for the text that follows them, so that a status
// line reaches the terminal in one write. A status line holds two of them (the clear
// as a row of blanks and a move back, where the terminal erases in its own colours),
// so a small buffer of its own does, not the heap.
class HeldSequences {
 public:
  // Holds `sequence`; what is held already goes out first, through `write_all`,
  // when there is no room left for it.
  void Hold(std::string_view sequence, DosError (*write_all)(std::string_view bytes));
  // Sends `bytes` after what is held, in one write through `write_all`.
  DosError Send(std::string_view bytes, DosError (*write_all)(std::string_view bytes));
  bool empty() const { return length_ == 0; }

 private:
  char bytes_[128];
  std::size_t length_ = 0;
};

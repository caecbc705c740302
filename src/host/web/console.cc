// SPDX-License-Identifier: MIT
// The page's console: an 80 x 25 screen of cells, each a character and its colours
// (the DOS attribute: foreground in the low four bits, background in the high four),
// with the cursor. The page is told after each change and draws the cells from the
// module's memory in the 16 DOS colours.
//
// Cursor moves and clears wait for the text that follows them, as they do on a
// terminal, so the page shows the cursor where a terminal would. Text goes on at the
// cursor as on a terminal: a carriage return goes to the start of the row, a line
// feed to the row below, the screen scrolls up from the last row, and a character
// written in the last column wraps to the next row with the character after it.
//
// Every non-empty text written also becomes a line of the plain transcript, exactly
// as where standard output is no terminal, so the page has both.
//
// What the page gives the EM_JS calls of this folder is written down once, at the
// top of web/modules/run.js, and a test holds both sides to it.
#include "host/console.h"

#include <emscripten.h>

#include <array>
#include <cstring>

#include "host/web/page_screen.h"

namespace {

constexpr int kColumns = 80;
constexpr int kRows = 25;
constexpr std::uint8_t kLightGreyOnBlack = 0x07;

struct Cell {
  std::uint8_t character;
  std::uint8_t attribute;
};

std::array<Cell, kColumns * kRows> cells;
int cursor_column = 0;  // from 0
int cursor_row = 0;
bool wrap_pending = false;
std::uint8_t attribute = kLightGreyOnBlack;

// What waits for the next text, moves and clears to the end of the row, in the
// order they were asked for.
enum class HeldKind : std::uint8_t { kMove, kClear };
struct Held {
  HeldKind kind;
  int column;
  int row;
};
std::array<Held, 8> held;
std::size_t held_count = 0;

EM_JS(void, TellPageOfScreen, (const void* cells, int column, int row),
      { Module["onScreen"](HEAPU8.subarray(cells, cells + 80 * 25 * 2), column, row); });

EM_JS(void, TellPageOfTranscript, (const char* text, int length),
      { Module["onTranscript"](HEAPU8.slice(text, text + length)); });

void Redrawn() { TellPageOfScreen(cells.data(), cursor_column, cursor_row); }

void ClearCells(int from, int to) {
  for (int at = from; at < to; ++at) cells[static_cast<std::size_t>(at)] = {' ', attribute};
}

void ScrollUp() {
  std::memmove(cells.data(), cells.data() + kColumns, sizeof(Cell) * kColumns * (kRows - 1));
  ClearCells(kColumns * (kRows - 1), kColumns * kRows);
}

void LineFeed() {
  if (cursor_row == kRows - 1)
    ScrollUp();
  else
    ++cursor_row;
}

void PutCharacter(std::uint8_t character) {
  if (character == '\r') {
    cursor_column = 0;
    wrap_pending = false;
    return;
  }
  if (character == '\n') {
    cursor_column = 0;
    wrap_pending = false;
    LineFeed();
    return;
  }
  if (wrap_pending) {
    cursor_column = 0;
    wrap_pending = false;
    LineFeed();
  }
  cells[static_cast<std::size_t>(cursor_row * kColumns + cursor_column)] = {character, attribute};
  if (cursor_column == kColumns - 1)
    wrap_pending = true;
  else
    ++cursor_column;
}

void ApplyHeld() {
  for (std::size_t i = 0; i < held_count; ++i) {
    if (held[i].kind == HeldKind::kMove) {
      cursor_column = held[i].column;
      cursor_row = held[i].row;
      wrap_pending = false;
    } else {
      int row_start = cursor_row * kColumns;
      ClearCells(row_start + cursor_column, row_start + kColumns);
    }
  }
  held_count = 0;
}

void Hold(Held what) {
  if (held_count == held.size()) ApplyHeld();
  held[held_count++] = what;
}

void Draw(std::string_view text) {
  ApplyHeld();
  for (char c : text) PutCharacter(static_cast<std::uint8_t>(c));
  Redrawn();
}

void AddToTranscript(std::string_view text) {
  TellPageOfTranscript(text.data(), static_cast<int>(text.size()));
}

}  // namespace

void ConsoleOpen() {
  ClearCells(0, kColumns * kRows);
  Redrawn();
}

DosError ConsoleClear() {
  held_count = 0;
  ClearCells(0, kColumns * kRows);
  cursor_column = cursor_row = 0;
  wrap_pending = false;
  Redrawn();
  return kDosOk;
}

void ConsoleGoTo(std::uint8_t column, std::uint8_t row) {
  if (column < 1 || column > kColumns || row < 1 || row > kRows) return;
  Hold({HeldKind::kMove, column - 1, row - 1});
}

void ConsoleClearToEndOfRow() { Hold({HeldKind::kClear, 0, 0}); }

DosError ConsoleWrite(std::string_view text) {
  Draw(text);
  if (!text.empty()) {
    AddToTranscript(text);
    AddToTranscript("\n");
  }
  return kDosOk;
}

DosError ConsoleSetForeground(std::uint8_t colour) {
  attribute = static_cast<std::uint8_t>((attribute & 0xF0) | (colour & 0x0F));
  return kDosOk;
}

DosError ConsoleSetBackground(std::uint8_t colour) {
  attribute = static_cast<std::uint8_t>((attribute & 0x0F) | (colour & 0x0F) << 4);
  return kDosOk;
}

// The page takes no keys from the run's keyboard: there are none to discard.
void ConsoleDiscardTypedKeys() {}

void ConsoleSendHeldAndRestore() {
  ApplyHeld();
  Redrawn();
}

void ConsoleRestore() {}

void PageScreenWriteFinalText(std::string_view final_text) {
  if (final_text.empty()) return;
  Draw(final_text);
  AddToTranscript(final_text);
}

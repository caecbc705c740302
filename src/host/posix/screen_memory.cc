// SPDX-License-Identifier: MIT
#include "host/posix/screen_memory.h"

#include <cstddef>

#include "host/terminal_sequences.h"

namespace {

constexpr int kRows = kLayoutRows;
// A text starts at a column of the layout and holds at most 255 characters.
constexpr int kRowCapacity = kLayoutColumns + 255;

struct Colours {
  int foreground = 0;
  int background = 0;
};

struct DrawnRow {
  int from = 0;          // the column the row's content starts at; 0: nothing drawn
  bool cleared = false;  // the row was cleared from `from` to its end
  int length = 0;
  char text[kRowCapacity];
  Colours colours;
};

DrawnRow rows[kRows];
Colours current;
Colours of_clear;
int cursor_column = 0;  // 0: not known yet (nothing has placed the cursor)
int cursor_row = 0;
bool erases_in_current_colours = true;

// Each row: colours, position, clear (as blanks and a move back where the terminal
// erases in its own colours), text; around them the reset, the clear with the blank
// layout, the colours and the cursor at the end.
constexpr std::size_t kBlankMove = 16;
char redraw[kRows * (kRowCapacity + 48 + 2 * (kLayoutColumns + kBlankMove)) + 96];
std::size_t redraw_length = 0;

DrawnRow* RowAtCursor() {
  if (cursor_row < 1 || cursor_row > kRows || cursor_column < 1) return nullptr;
  return &rows[cursor_row - 1];
}

void Append(std::string_view bytes) {
  for (char c : bytes)
    if (redraw_length < sizeof redraw) redraw[redraw_length++] = c;
}

void AppendColours(const Colours& colours) {
  Append(kResetAttributes);
  if (colours.foreground != 0) Append(SgrSequence(colours.foreground).view());
  if (colours.background != 0) Append(SgrSequence(colours.background).view());
}

void AppendPosition(int column, int row) {
  Append(CursorPositionSequence(static_cast<unsigned>(column), static_cast<unsigned>(row)).view());
}

// A clear in colours of the run's own, on a terminal that erases in its own.
bool WantsBlanks(const Colours& colours) {
  return !erases_in_current_colours && colours.background != 0;
}

}  // namespace

void RememberErasesInCurrentColours(bool erases) { erases_in_current_colours = erases; }

void RememberClear() {
  for (DrawnRow& row : rows) row.from = 0;
  of_clear = current;
  cursor_column = 1;
  cursor_row = 1;
}

void RememberGoTo(int column, int row) {
  cursor_column = column;
  cursor_row = row;
}

void RememberClearToEndOfRow() {
  DrawnRow* row = RowAtCursor();
  if (row == nullptr) return;
  if (row->from == 0 || cursor_column <= row->from) {
    row->from = cursor_column;
    row->length = 0;
  } else if (cursor_column - row->from < row->length) {
    row->length = cursor_column - row->from;
  }
  row->cleared = true;
  row->colours = current;
}

void RememberText(std::string_view text) {
  if (DrawnRow* row = RowAtCursor()) {
    if (row->from == 0 || cursor_column < row->from) {
      row->from = cursor_column;
      row->length = 0;
      row->cleared = false;
      row->colours = current;
    }
    int at = cursor_column - row->from;
    while (row->length < at && row->length < kRowCapacity) row->text[row->length++] = ' ';
    for (char c : text) {
      if (at >= kRowCapacity) break;
      row->text[at++] = c;
    }
    if (at > row->length) row->length = at;
  }
  if (cursor_column > 0) cursor_column += static_cast<int>(text.size());
}

void RememberForeground(int parameter) { current.foreground = parameter; }

void RememberBackground(int parameter) { current.background = parameter; }

std::string_view RedrawSequence() {
  redraw_length = 0;
  AppendColours(of_clear);
  Append(kClearScreen);
  if (WantsBlanks(of_clear)) {
    for (int row = 1; row <= kRows; ++row) {
      AppendPosition(1, row);
      Append(kBlankRow);
    }
  }
  for (int index = 0; index < kRows; ++index) {
    const DrawnRow& row = rows[index];
    if (row.from == 0) continue;
    AppendColours(row.colours);
    AppendPosition(row.from, index + 1);
    if (row.cleared && WantsBlanks(row.colours) && row.from <= kLayoutColumns) {
      Append(kBlankRow.substr(static_cast<std::size_t>(row.from - 1)));
      AppendPosition(row.from, index + 1);
    } else if (row.cleared) {
      Append(kClearToEndOfRow);
    }
    Append(std::string_view(row.text, static_cast<std::size_t>(row.length)));
  }
  AppendColours(current);
  if (cursor_column > 0) AppendPosition(cursor_column, cursor_row);
  return std::string_view(redraw, redraw_length);
}

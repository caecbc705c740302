// SPDX-License-Identifier: MIT
// The Windows console. Where it processes virtual terminal sequences
// (ENABLE_VIRTUAL_TERMINAL_PROCESSING, Windows 10 and later) the screen is drawn with
// the same ECMA-48 sequences as a terminal. A console that takes the mode but shows
// the sequences as text, as older consoles and Wine's do, is drawn through the
// console functions instead (cursor position, fills, text attributes), with the same
// result on the screen. Typed keys are not echoed (ENABLE_ECHO_INPUT off); the modes
// and the colours are given back on every way out.
//
// When standard output is no console (a pipe or a file), or the console's window is
// smaller than 80 x 25, there is no screen: each non-empty text becomes one plain
// line ending in a line feed, exactly as on every other host.
//
// Nothing here takes memory from the heap: the console is written while the file
// area records fill the run's heap.
#include "host/console.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

#include "host/terminal_sequences.h"

namespace {

// Saves the cursor (DECSC): no effect on the screen where sequences are processed,
// two characters of text where they are not.
constexpr char kProbe[] =
    "\x1b"
    "7";

enum class Drawing { kNone, kSequences, kConsoleFunctions };

HANDLE output = INVALID_HANDLE_VALUE;
HANDLE keyboard = INVALID_HANDLE_VALUE;
Drawing drawing = Drawing::kNone;
int columns = kLayoutColumns;
int rows = kLayoutRows;
SMALL_RECT window{};  // the visible part of the screen buffer

// The console's modes and colours before the run, given back on every way out; the
// handler of the console's control events may do that from its own thread.
DWORD saved_output_mode = 0;
DWORD saved_keyboard_mode = 0;
WORD saved_attributes = 0;
volatile LONG output_mode_taken = 0;
volatile LONG keyboard_mode_taken = 0;
volatile LONG attributes_changed = 0;

// Cursor moves and clears wait for the text that follows them: as sequences, or as
// the move and the clear that the console functions make. A status line holds two
// of them, so a small buffer of its own does.
HeldSequences held_sequences;
bool move_held = false;
COORD held_position{};
bool clear_held = false;
WORD attributes = 0;  // the current colours, for the console functions
// NO_COLOR: the screen in the console's own colours, with no colour set.
bool colours = true;

DosError LastError() { return DosErrorOf(static_cast<int>(GetLastError()), DosOperation::kWrite); }

DosError WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD count = 0;
    if (!WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr))
      return LastError();
    if (count == 0) return kDosDiskWriteError;
    bytes.remove_prefix(count);
  }
  return kDosOk;
}

// Whether the console processes the sequences: the probe leaves the cursor where it
// was. Where it does not, the two characters it wrote are blanked again.
bool ProcessesSequences() {
  CONSOLE_SCREEN_BUFFER_INFO before, after;
  if (!GetConsoleScreenBufferInfo(output, &before)) return false;
  DWORD count;
  if (!WriteFile(output, kProbe, sizeof kProbe - 1, &count, nullptr)) return false;
  if (!GetConsoleScreenBufferInfo(output, &after)) return false;
  bool processed = after.dwCursorPosition.X == before.dwCursorPosition.X &&
                   after.dwCursorPosition.Y == before.dwCursorPosition.Y;
  if (!processed) {
    FillConsoleOutputCharacterA(output, ' ', sizeof kProbe - 1, before.dwCursorPosition, &count);
    SetConsoleCursorPosition(output, before.dwCursorPosition);
  }
  return processed;
}

void TakeKeyboard() {
  keyboard = GetStdHandle(STD_INPUT_HANDLE);
  if (!GetConsoleMode(keyboard, &saved_keyboard_mode)) return;
  if (SetConsoleMode(keyboard, saved_keyboard_mode & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)))
    keyboard_mode_taken = 1;
}

// Each flag is cleared only after its action, so a control event that lands in
// between repeats the action (harmless) rather than skipping it.
void GiveBackConsole() {
  if (attributes_changed) {
    if (drawing == Drawing::kSequences) {
      DWORD count;
      WriteFile(output, kResetAttributes.data(), static_cast<DWORD>(kResetAttributes.size()),
                &count, nullptr);
    } else {
      SetConsoleTextAttribute(output, saved_attributes);
    }
    attributes_changed = 0;
  }
  if (output_mode_taken) {
    SetConsoleMode(output, saved_output_mode);
    output_mode_taken = 0;
  }
  if (keyboard_mode_taken) {
    SetConsoleMode(keyboard, saved_keyboard_mode);
    keyboard_mode_taken = 0;
  }
}

// Sends `bytes` after the held cursor moves and clears, in one write.
DosError Send(std::string_view bytes) { return held_sequences.Send(bytes, WriteAll); }

// Holds `sequence` for the next text.
void Hold(std::string_view sequence) { held_sequences.Hold(sequence, WriteAll); }

// The held move and clear, through the console functions.
DosError ApplyHeld() {
  if (move_held) {
    move_held = false;
    if (!SetConsoleCursorPosition(output, held_position)) return LastError();
  }
  if (clear_held) {
    clear_held = false;
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(output, &info)) return LastError();
    DWORD cells = static_cast<DWORD>(window.Right - info.dwCursorPosition.X + 1);
    DWORD count;
    if (!FillConsoleOutputCharacterA(output, ' ', cells, info.dwCursorPosition, &count) ||
        !FillConsoleOutputAttribute(output, attributes, cells, info.dwCursorPosition, &count))
      return LastError();
  }
  return kDosOk;
}

DosError SetColour(std::uint8_t colour, bool background) {
  if (drawing == Drawing::kNone || !colours) return kDosOk;
  attributes_changed = 1;
  if (drawing == Drawing::kSequences)
    return Send(SgrSequence(background ? BackgroundSgrOf(colour) : ForegroundSgrOf(colour)).view());
  // The console's attributes number the colours as DOS does.
  WORD mask = background ? 0xF0 : 0x0F;
  WORD bits = static_cast<WORD>((colour & 0x0F) << (background ? 4 : 0));
  attributes = static_cast<WORD>((attributes & ~mask) | bits);
  return SetConsoleTextAttribute(output, attributes) ? kDosOk : LastError();
}

DosError ClearWithConsoleFunctions() {
  DWORD width = static_cast<DWORD>(columns);
  DWORD count;
  for (SHORT y = window.Top; y <= window.Bottom; ++y) {
    COORD start{window.Left, y};
    if (!FillConsoleOutputCharacterA(output, ' ', width, start, &count) ||
        !FillConsoleOutputAttribute(output, attributes, width, start, &count))
      return LastError();
  }
  move_held = clear_held = false;
  return SetConsoleCursorPosition(output, COORD{window.Left, window.Top}) ? kDosOk : LastError();
}

}  // namespace

void ConsoleOpen() {
  output = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (!GetConsoleMode(output, &saved_output_mode) || !GetConsoleScreenBufferInfo(output, &info))
    return;
  window = info.srWindow;
  columns = window.Right - window.Left + 1;
  rows = window.Bottom - window.Top + 1;
  // Decided once, as on every host: a window smaller than the layout gets the plain
  // transcript.
  if (columns < kLayoutColumns || rows < kLayoutRows) return;
  saved_attributes = attributes = info.wAttributes;
  DWORD sequences =
      saved_output_mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING;
  if (SetConsoleMode(output, sequences)) {
    output_mode_taken = 1;
    drawing = ProcessesSequences() ? Drawing::kSequences : Drawing::kConsoleFunctions;
  } else {
    drawing = Drawing::kConsoleFunctions;
  }
  // The run owns the screen from here on, so every way out gives the colours back.
  // The screen starts on the DOS console's black, whatever the console's own
  // background: the clear takes it, as the text does. The console erases in the
  // current colours, through its functions and its sequences alike, so the clear and
  // the clears of a row are one call or one sequence.
  colours = !ColoursRefused(std::getenv("NO_COLOR"));
  if (colours) {
    attributes_changed = 1;
    attributes = static_cast<WORD>((attributes & ~0xF0) | kConsoleBackground << 4);
    if (drawing == Drawing::kSequences)
      Hold(SgrSequence(BackgroundSgrOf(kConsoleBackground)).view());
  }
  TakeKeyboard();
}

DosError ConsoleClear() {
  if (drawing == Drawing::kSequences) return Send(kClearScreen);
  if (drawing == Drawing::kConsoleFunctions) return ClearWithConsoleFunctions();
  return kDosOk;
}

void ConsoleGoTo(std::uint8_t column, std::uint8_t row) {
  if (drawing == Drawing::kNone || column < 1 || column > columns || row < 1 || row > rows) return;
  if (drawing == Drawing::kSequences) {
    Hold(CursorPositionSequence(column, row).view());
    return;
  }
  // A clear held from before the move would clear the row it was asked for.
  if (clear_held) (void)ApplyHeld();
  move_held = true;
  held_position =
      COORD{static_cast<SHORT>(window.Left + column - 1), static_cast<SHORT>(window.Top + row - 1)};
}

void ConsoleClearToEndOfRow() {
  if (drawing == Drawing::kSequences) Hold(kClearToEndOfRow);
  if (drawing == Drawing::kConsoleFunctions) clear_held = true;
}

DosError ConsoleWrite(std::string_view text) {
  if (drawing == Drawing::kSequences) return Send(text);
  if (drawing == Drawing::kConsoleFunctions) {
    if (DosError error = ApplyHeld()) return error;
    return WriteAll(text);
  }
  return text.empty() ? kDosOk : WriteJoined(text, "\n", WriteAll);
}

DosError ConsoleSetForeground(std::uint8_t colour) { return SetColour(colour, false); }

DosError ConsoleSetBackground(std::uint8_t colour) { return SetColour(colour, true); }

void ConsoleDiscardTypedKeys() {
  if (keyboard_mode_taken) FlushConsoleInputBuffer(keyboard);
}

void ConsoleSendHeldAndRestore() {
  if (!held_sequences.empty()) (void)Send("");
  if (drawing == Drawing::kConsoleFunctions) (void)ApplyHeld();
  GiveBackConsole();
}

void ConsoleRestore() { GiveBackConsole(); }

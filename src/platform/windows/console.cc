// The Windows console, drawn with the same ECMA-48 sequences as a terminal: output
// is switched to virtual terminal processing (ENABLE_VIRTUAL_TERMINAL_PROCESSING)
// for the run. Typed keys are not echoed (ENABLE_ECHO_INPUT off); both modes are
// given back, and the attributes reset, on every way out.
//
// When standard output is no console (a pipe or a file), or the console cannot
// process the sequences, there is no screen: each non-empty text becomes one plain
// line ending in a line feed, exactly as on every other host.
#include "platform/console.h"

#include <windows.h>

#include <array>
#include <string>

namespace {

constexpr char kResetAttributes[] = "\x1b[0m";

HANDLE output = INVALID_HANDLE_VALUE;
HANDLE keyboard = INVALID_HANDLE_VALUE;
bool screen = false;
int columns = 80;
int rows = 25;

// The console's modes before the run, restored on every way out; the handler of the
// console's control events may do that from its own thread.
DWORD saved_output_mode = 0;
DWORD saved_keyboard_mode = 0;
volatile LONG output_mode_taken = 0;
volatile LONG keyboard_mode_taken = 0;
volatile LONG attributes_changed = 0;

// Cursor moves and clears wait here for the text that follows them.
std::string held_sequences;

DosError WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD count = 0;
    if (!WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr))
      return DosErrorOf(static_cast<int>(GetLastError()), DosOperation::kWrite);
    if (count == 0) return kDosDiskWriteError;
    bytes.remove_prefix(count);
  }
  return kDosOk;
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
    DWORD count;
    WriteFile(output, kResetAttributes, sizeof kResetAttributes - 1, &count, nullptr);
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

// SGR parameter of a DOS colour: 0 to 7 are the normal colours in DOS order
// (black, blue, green, cyan, red, magenta, brown, light grey), 8 to 15 the bright
// ones; ECMA-48 orders red, green, blue the other way round.
int SgrOf(std::uint8_t colour, int normal_base, int bright_base) {
  static constexpr std::array<int, 8> kEcmaOrder = {0, 4, 2, 6, 1, 5, 3, 7};
  int base = (colour & 8) ? bright_base : normal_base;
  return base + kEcmaOrder[colour & 7];
}

// Sends `bytes` after the held cursor moves and clears, in one write.
DosError Send(std::string_view bytes) {
  std::string out;
  out.swap(held_sequences);
  out += bytes;
  return WriteAll(out);
}

DosError WriteSgr(int parameter) {
  if (!screen) return kDosOk;
  attributes_changed = 1;
  return Send("\x1b[" + std::to_string(parameter) + "m");
}

}  // namespace

void ConsoleOpen() {
  output = GetStdHandle(STD_OUTPUT_HANDLE);
  if (!GetConsoleMode(output, &saved_output_mode)) return;
  DWORD drawing = saved_output_mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING;
  if (!SetConsoleMode(output, drawing)) return;
  output_mode_taken = 1;
  screen = true;
  CONSOLE_SCREEN_BUFFER_INFO info;
  if (GetConsoleScreenBufferInfo(output, &info)) {
    int width = info.srWindow.Right - info.srWindow.Left + 1;
    int height = info.srWindow.Bottom - info.srWindow.Top + 1;
    if (width > 0 && height > 0) {
      columns = width;
      rows = height;
    }
  }
  // The run owns the screen from here on, so every way out resets the attributes.
  attributes_changed = 1;
  TakeKeyboard();
}

bool ConsoleIsScreen() { return screen; }

DosError ConsoleClear() { return screen ? Send("\x1b[H\x1b[2J") : kDosOk; }

void ConsoleGoTo(std::uint8_t column, std::uint8_t row) {
  if (!screen || column < 1 || column > columns || row < 1 || row > rows) return;
  held_sequences += "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

void ConsoleClearToEndOfRow() {
  if (screen) held_sequences += "\x1b[K";
}

DosError ConsoleWrite(std::string_view text) {
  if (screen) return Send(text);
  return text.empty() ? kDosOk : WriteAll(std::string(text) + "\n");
}

DosError ConsoleSetForeground(std::uint8_t colour) { return WriteSgr(SgrOf(colour, 30, 90)); }

DosError ConsoleSetBackground(std::uint8_t colour) { return WriteSgr(SgrOf(colour, 40, 100)); }

void ConsoleDiscardTypedKeys() {
  if (keyboard_mode_taken) FlushConsoleInputBuffer(keyboard);
}

void ConsoleClose() {
  if (!held_sequences.empty()) (void)Send("");
  GiveBackConsole();
}

void ConsoleRestore() { GiveBackConsole(); }

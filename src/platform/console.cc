#include "platform/console.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kOutput = STDOUT_FILENO;
constexpr int kKeyboard = STDIN_FILENO;
constexpr char kResetAttributes[] = "\x1b[0m";

bool screen = false;
int columns = 80;
int rows = 25;

// The keyboard's settings before the run, restored on every way out.
struct termios saved_settings;
volatile sig_atomic_t settings_taken = 0;
volatile sig_atomic_t attributes_changed = 0;

// Cursor moves and clears wait here for the text that follows them.
std::string held_sequences;

DosError WriteAll(std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t count = write(kOutput, bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return DosErrorOf(errno, DosOperation::kWrite);
    if (count == 0) return kDosDiskWriteError;
    bytes.remove_prefix(static_cast<std::size_t>(count));
  }
  return kDosOk;
}

// Only when the run is the terminal's foreground job does it own the keyboard.
void TakeKeyboard() {
  if (!isatty(kKeyboard) || tcgetpgrp(kKeyboard) != getpgrp()) return;
  if (tcgetattr(kKeyboard, &saved_settings) != 0) return;
  struct termios quiet = saved_settings;
  quiet.c_lflag &= ~(ECHO | ECHONL);
  if (tcsetattr(kKeyboard, TCSANOW, &quiet) == 0) settings_taken = 1;
}

// Each flag is cleared only after its action, so a termination signal that lands
// in between repeats the action (harmless) rather than skipping it.
void GiveBackTerminal() {
  if (attributes_changed) {
    (void)!write(kOutput, kResetAttributes, sizeof kResetAttributes - 1);
    attributes_changed = 0;
  }
  if (settings_taken) {
    tcsetattr(kKeyboard, TCSANOW, &saved_settings);
    settings_taken = 0;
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
  const char* term = std::getenv("TERM");
  screen = isatty(kOutput) && term != nullptr && std::strcmp(term, "dumb") != 0;
  if (!screen) return;
  struct winsize size {};
  if (ioctl(kOutput, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    columns = size.ws_col;
    rows = size.ws_row;
  }
  // The run owns the screen from here on, so every way out resets the attributes,
  // also one that comes before the colours are first set, such as a termination
  // signal just after the screen was cleared.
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
  if (settings_taken) tcflush(kKeyboard, TCIFLUSH);
}

void ConsoleClose() {
  if (!held_sequences.empty()) (void)Send("");
  GiveBackTerminal();
}

void ConsoleRestore() { GiveBackTerminal(); }

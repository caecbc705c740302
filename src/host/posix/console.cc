// SPDX-License-Identifier: MIT
#include "host/console.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "host/posix/job_control.h"
#include "host/posix/screen_memory.h"
#include "host/terminal_sequences.h"

namespace {

constexpr int kOutput = STDOUT_FILENO;
constexpr int kKeyboard = STDIN_FILENO;

bool screen = false;
int columns = kLayoutColumns;
int rows = kLayoutRows;
// NO_COLOR: the screen in the terminal's own colours, with no colour sequence.
bool colours = true;
// Whether the terminal erases in the current background; where it does not, the
// run writes blanks in place of its erases, so the cells take the run's black.
bool erases_in_current_colours = true;
// Where the cursor is, from 1, for the blanks of a clear to the end of its row; 0
// while no move has placed it.
int cursor_column = 0;
int cursor_row = 0;

// The keyboard's settings before the run, restored on every way out.
struct termios saved_settings;
volatile sig_atomic_t settings_taken = 0;
volatile sig_atomic_t attributes_changed = 0;
// From ConsoleOpen on a screen until the terminal is given back for good: while it
// is set, a run continued in the foreground takes the keyboard and draws again.
volatile sig_atomic_t drawing = 0;

// Cursor moves and clears wait here for the text that follows them. A status line
// holds two of them, so a small buffer of its own does, not the heap: the console is
// written while the file area records fill the run's heap.
HeldSequences held_sequences;

// SIGTTOU waits while the run changes the terminal's settings, so a run that has
// just been put in the background is not stopped by it.
class TerminalStopsHeld {
 public:
  TerminalStopsHeld() {
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGTTOU);
    sigprocmask(SIG_BLOCK, &held, &previous_);
  }
  ~TerminalStopsHeld() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }
  TerminalStopsHeld(const TerminalStopsHeld&) = delete;
  TerminalStopsHeld& operator=(const TerminalStopsHeld&) = delete;

 private:
  sigset_t previous_;
};

// Set while a console call changes what is drawn. A run continued in the meantime
// does not draw from the signal handler, over a half-made change, but leaves the
// redraw to the end of that call; this costs no system call per console call.
volatile sig_atomic_t console_busy = 0;
volatile sig_atomic_t redraw_wanted = 0;

void Redraw();

class ConsoleBusy {
 public:
  ConsoleBusy() {
    console_busy = 1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
  }
  ~ConsoleBusy() {
    std::atomic_signal_fence(std::memory_order_seq_cst);
    console_busy = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    while (redraw_wanted) {
      console_busy = 1;
      redraw_wanted = 0;
      std::atomic_signal_fence(std::memory_order_seq_cst);
      Redraw();
      std::atomic_signal_fence(std::memory_order_seq_cst);
      console_busy = 0;
    }
  }
  ConsoleBusy(const ConsoleBusy&) = delete;
  ConsoleBusy& operator=(const ConsoleBusy&) = delete;
};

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

// Only the terminal's foreground job may change its settings; a background job that
// tries is stopped ("Stopped (tty output)"). On what is no terminal tcgetpgrp fails.
bool InForeground(int terminal) { return tcgetpgrp(terminal) == getpgrp(); }

// The echo that the run turns off while it owns the keyboard.
constexpr tcflag_t kRunsOwnFlags = ECHO | ECHONL;

// The user's settings as the terminal has them now, while the run has taken them:
// the run's own change undone, whatever the user changed meanwhile kept (with stty,
// while a SIGSTOP had stopped the run without giving the keyboard back).
bool UsersSettingsNow(struct termios& settings) {
  if (tcgetattr(kKeyboard, &settings) != 0) return false;
  settings.c_lflag = (settings.c_lflag & ~kRunsOwnFlags) | (saved_settings.c_lflag & kRunsOwnFlags);
  return true;
}

// Turns the echo off while the run is the terminal's foreground job. Taking the
// keyboard again after a stop that did not give it back (SIGSTOP) keeps the echo of
// before the run and the user's changes of the meantime as the settings to give back.
void TakeKeyboard() {
  if (!InForeground(kKeyboard)) return;
  struct termios users;
  if (settings_taken ? !UsersSettingsNow(users) : tcgetattr(kKeyboard, &users) != 0) return;
  saved_settings = users;
  struct termios quiet = saved_settings;
  quiet.c_lflag &= ~kRunsOwnFlags;
  TerminalStopsHeld held;
  if (tcsetattr(kKeyboard, TCSANOW, &quiet) == 0) settings_taken = 1;
}

// A run continued in the background after a stop that did not give the keyboard
// back (SIGSTOP, then bg) gives it back now, with the user's changes of the
// meantime, since the shell owns the terminal from here on.
void GiveBackKeyboardFromTheBackground() {
  struct termios users;
  if (!settings_taken || !UsersSettingsNow(users)) return;
  TerminalStopsHeld held;
  tcsetattr(kKeyboard, TCSANOW, &users);
  settings_taken = 0;
}

// Each flag is cleared only after its action, so a termination signal that lands
// in between repeats the action (harmless) rather than skipping it. Settings taken
// by a run that is no longer in the foreground are left as the shell has them.
void GiveBackTerminal() {
  if (attributes_changed) {
    (void)!write(kOutput, kResetAttributes.data(), kResetAttributes.size());
    attributes_changed = 0;
  }
  if (settings_taken) {
    if (InForeground(kKeyboard)) {
      TerminalStopsHeld held;
      tcsetattr(kKeyboard, TCSANOW, &saved_settings);
    }
    settings_taken = 0;
  }
}

// Draws the remembered screen again, if the run still draws and is in the
// foreground; a run in the background leaves the screen to the shell.
void Redraw() {
  if (!drawing || !InForeground(kOutput)) return;
  std::string_view redraw = RedrawSequence();
  attributes_changed = 1;
  (void)!write(kOutput, redraw.data(), redraw.size());
}

// Sends `bytes` after the held cursor moves and clears, in one write.
DosError Send(std::string_view bytes) { return held_sequences.Send(bytes, WriteAll); }

// Holds `sequence` for the next text.
void Hold(std::string_view sequence) { held_sequences.Hold(sequence, WriteAll); }

DosError WriteSgr(int parameter, void (*remember)(int)) {
  if (!screen || !colours) return kDosOk;
  ConsoleBusy busy;
  remember(parameter);
  attributes_changed = 1;
  return Send(SgrSequence(parameter).view());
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
  // Decided once: a window made larger or smaller later does not switch modes.
  if (columns < kLayoutColumns || rows < kLayoutRows) {
    screen = false;
    return;
  }
  colours = !ColoursRefused(std::getenv("NO_COLOR"));
  erases_in_current_colours = ErasesInCurrentColours(term);
  RememberErasesInCurrentColours(erases_in_current_colours);
  // The run owns the screen from here on, so every way out resets the attributes,
  // also one that comes before the text's colours are set, such as a termination
  // signal just after the screen was cleared. The screen starts on the console's
  // black, which the first clear sends.
  if (colours) {
    attributes_changed = 1;
    RememberBackground(BackgroundSgrOf(kConsoleBackground));
    Hold(SgrSequence(BackgroundSgrOf(kConsoleBackground)).view());
  }
  drawing = 1;
  TakeKeyboard();
}

DosError ConsoleClear() {
  if (!screen) return kDosOk;
  ConsoleBusy busy;
  RememberClear();
  cursor_column = cursor_row = 1;
  if (DosError error = Send(kClearScreen)) return error;
  // Erased in the terminal's own colours: the run's are written over them.
  if (colours && !erases_in_current_colours) return WriteBlankLayout(WriteAll);
  return kDosOk;
}

void ConsoleGoTo(std::uint8_t column, std::uint8_t row) {
  if (!screen || column < 1 || column > columns || row < 1 || row > rows) return;
  ConsoleBusy busy;
  RememberGoTo(column, row);
  cursor_column = column;
  cursor_row = row;
  Hold(CursorPositionSequence(column, row).view());
}

void ConsoleClearToEndOfRow() {
  if (!screen) return;
  ConsoleBusy busy;
  RememberClearToEndOfRow();
  // The row's blanks to the layout's edge, then the cursor back where it was; past
  // that edge, or with the cursor unknown, there is no cell of the layout to colour.
  if (!colours || erases_in_current_colours || cursor_column < 1 ||
      cursor_column > kLayoutColumns) {
    Hold(kClearToEndOfRow);
    return;
  }
  Hold(kBlankRow.substr(static_cast<std::size_t>(cursor_column - 1)));
  Hold(CursorPositionSequence(static_cast<unsigned>(cursor_column),
                              static_cast<unsigned>(cursor_row))
           .view());
}

DosError ConsoleWrite(std::string_view text) {
  if (!screen) return text.empty() ? kDosOk : WriteJoined(text, "\n", WriteAll);
  ConsoleBusy busy;
  RememberText(text);
  if (cursor_column > 0) cursor_column += static_cast<int>(text.size());
  return Send(text);
}

DosError ConsoleSetForeground(std::uint8_t colour) {
  return WriteSgr(ForegroundSgrOf(colour), RememberForeground);
}

DosError ConsoleSetBackground(std::uint8_t colour) {
  return WriteSgr(BackgroundSgrOf(colour), RememberBackground);
}

void ConsoleDiscardTypedKeys() {
  if (!settings_taken || !InForeground(kKeyboard)) return;
  TerminalStopsHeld held;
  tcflush(kKeyboard, TCIFLUSH);
}

void ConsoleSendHeldAndRestore() {
  {
    ConsoleBusy busy;
    if (!held_sequences.empty()) (void)Send("");
  }
  ConsoleRestore();
}

void ConsoleRestore() {
  drawing = 0;
  GiveBackTerminal();
}

void ConsoleSuspend() { GiveBackTerminal(); }

void ConsoleResume() {
  if (!drawing) return;
  if (!InForeground(kOutput)) {
    GiveBackKeyboardFromTheBackground();
    return;
  }
  TakeKeyboard();
  if (console_busy)
    redraw_wanted = 1;
  else
    Redraw();
}

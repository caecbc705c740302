// SPDX-License-Identifier: MIT
// Runs the real revertor binary on a pseudo-terminal and shows what a real terminal
// would: every byte the run writes is kept and fed to a terminal emulator (libvterm),
// whose screen the tests read back cell by cell.
//
// The harness keeps its own handle on the terminal's slave side, so it can read the
// terminal's settings before, during and after the run, and see which typed keys are
// still waiting for the shell when the run has ended.
#pragma once

#include <termios.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

struct VTerm;

// A colour as the emulator holds it: the terminal's default, an index into its
// palette (0 to 15 are the sixteen ANSI colours, 15 bright white), or a direct RGB
// value; `red`, `green` and `blue` are always the colour as it is shown.
struct CellColour {
  bool is_default = false;
  int index = -1;  // -1 unless the colour is a palette entry
  std::uint8_t red = 0, green = 0, blue = 0;
};

struct Cell {
  char ch = ' ';  // ' ' for an empty cell
  CellColour foreground;
  CellColour background;
};

// A terminal screen of `columns` x `rows`, addressed from column 1, row 1 at the
// top-left corner, fed with the bytes a program wrote to it.
class TerminalScreen {
 public:
  TerminalScreen(int columns, int rows);
  explicit TerminalScreen(const std::string& bytes, int columns = 80, int rows = 25);
  ~TerminalScreen();
  TerminalScreen(TerminalScreen&&) noexcept;
  TerminalScreen& operator=(TerminalScreen&&) noexcept;

  void Feed(const std::string& bytes);

  int columns() const { return columns_; }
  int rows() const { return rows_; }

  // The whole row, one character a cell, blanks included (exactly `columns` long).
  std::string Row(int row) const;
  Cell CellAt(int column, int row) const;
  int CursorColumn() const;
  int CursorRow() const;

 private:
  struct Release {
    void operator()(VTerm* terminal) const;
  };
  std::unique_ptr<VTerm, Release> terminal_;
  int columns_;
  int rows_;
};

// A row as the tests expect it: `text` starting at `column`, blanks elsewhere.
std::string RowWith(int column, const std::string& text, int columns = 80);

// The distinct states that `row` went through while `bytes` were shown, in order,
// starting with the blank row. A state is taken just before each escape sequence and
// at the end, so the moment between an erase and the text that follows it is never
// seen, while every text that stood on the row between two cursor moves is.
std::vector<std::string> RowHistory(const std::string& bytes, int row, int columns = 80,
                                    int rows = 25);

// The bytes as a terminal that erases in its own colours shows them (GNU screen, for
// one): each erase of the screen, of a row or of characters (ED, EL, ECH) is made in
// the default background, while the current background stays current for the text
// after it. libvterm itself erases in the current background, as xterm does.
std::string AsErasingInOwnColours(const std::string& bytes);

// Something the harness does to the run once its output since the previous action
// contains `after_output` (empty: at once) and `delay_seconds` more have passed: write `keys` to
// the terminal as if typed, then send `signal_number` to the process if it is not 0, then give the
// terminal the size `columns` x `rows` if they are not 0 (the kernel tells the run by SIGWINCH).
// The delay puts the action well inside the pause that follows a text, rather than in the moment
// between the text reaching the terminal and the run's next step.
struct PtyAction {
  std::string after_output;
  std::string keys;
  int signal_number = 0;
  double delay_seconds = 0;
  int columns = 0;
  int rows = 0;
};

struct PtyOptions {
  // What runs on the terminal in place of the binary, for example an interactive
  // shell that the actions type the binary's name into.
  std::vector<std::string> command;
  std::vector<std::string> arguments;
  // Extra "NAME=value" entries for the environment; they replace inherited ones.
  std::vector<std::string> environment;
  // A command and its arguments that the binary runs under, for example setpriv.
  std::vector<std::string> wrapper;
  std::string term = "xterm-256color";  // empty: TERM unset
  // The size the terminal reports; 0 x 0 is a terminal that reports none.
  int columns = 80;
  int rows = 25;
  // Local-mode flags (c_lflag) that the terminal has set before the run, beyond its
  // defaults, for example ECHONL.
  tcflag_t local_flags = 0;
  std::vector<PtyAction> actions;
  double timeout_seconds = 60;
};

// A piece of output as it arrived, with the time since the start of the run.
struct PtyChunk {
  double seconds;
  std::string bytes;
};

struct PtyRun {
  int exit_status = -1;   // the exit code, or -1 when a signal ended the process
  int signal_number = 0;  // the signal that ended it, if one did
  bool timed_out = false;
  std::string raw;  // every byte written to the terminal, in order
  std::vector<PtyChunk> chunks;
  termios before{};           // the terminal's settings before the run started
  termios during{};           // ... once the run's first output had arrived
  termios after{};            // ... after the run ended
  std::string pending_input;  // typed keys still waiting to be read after the run
  double seconds = 0;         // wall time
  // When each action was taken, in order; an action whose moment came after the
  // run had ended was never taken.
  std::vector<double> action_seconds;

  // The time at which the output first contained `text`; -1 if it never did.
  double SecondsUntil(const std::string& text) const;
};

PtyRun RunOnTerminal(const std::filesystem::path& directory, const PtyOptions& options = {});

// How often `text` occurs in `bytes`, overlapping occurrences included.
std::size_t CountOf(const std::string& bytes, const std::string& text);

// Empty when `a` and `b` are the same terminal settings, otherwise which fields differ.
std::string SettingsDifference(const termios& a, const termios& b);

// Empty when the run gave the terminal back: its settings as they were before the
// run and, if the run set attributes (colours), its attributes reset by the last
// bytes it wrote. Otherwise what was not given back.
std::string NotGivenBack(const PtyRun& run);

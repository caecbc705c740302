// SPDX-License-Identifier: MIT
// Job control through a real interactive shell on a pseudo-terminal: Ctrl-Z stops the
// run with the terminal given back; fg takes the keyboard back and draws the screen
// again over what the shell printed; bg lets the run finish by itself, leaving the
// terminal's settings as the shell has set them meanwhile. The shell records the
// terminal's settings (stty -g) before the run, while it is stopped and after it, in
// a notes directory of its own.
//
// bash puts its own settings back when a job stops, so only a shell that does not
// (dash) shows what the run itself left while stopped; both are tried.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "harness/pty_screen.h"
#include "harness/run_texts.h"
#include "harness/scratch_dir.h"

namespace {

const std::string kCtrlZ = "\x1a";
const std::string kPrompt = "ready> ";
const std::string kTypedWhileRunning = "typed while running";

struct JobControlCase {
  const char* name;
  std::vector<std::string> shell;
  bool foreground;  // fg after the stop; otherwise bg
};

const JobControlCase kJobControlCases[] = {
    {"BashForeground", {"bash", "--norc", "--noprofile", "-i"}, true},
    {"BashBackground", {"bash", "--norc", "--noprofile", "-i"}, false},
    {"DashForeground", {"dash", "-i"}, true},
    {"DashBackground", {"dash", "-i"}, false},
};

std::string Contents(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A board whose four inputs are there and empty.
void WriteEmptyInputs(const ScratchDir& board) {
  for (const char* input : {"TarvaCFG.Dat", "MsgCFG.Dat", "EventCFG.Dat", "FileCFG.Dat"})
    board.Write(input, "");
}

// A shell command that saves the terminal's settings in `notes`, as `name`.
std::string SettingsTo(const ScratchDir& notes, const char* name) {
  return "stty -g >'" + (notes / name).string() + "'; ";
}

// The row of `screen` that holds `text`, or 0.
int RowHolding(const TerminalScreen& screen, const std::string& text) {
  for (int row = 1; row <= screen.rows(); ++row)
    if (screen.Row(row).find(text) != std::string::npos) return row;
  return 0;
}

class JobControl : public testing::TestWithParam<JobControlCase> {};

TEST_P(JobControl, StopGivesTheTerminalBackAndTheRunGoesOnInTheForegroundOrBackground) {
  const JobControlCase& c = GetParam();
  ScratchDir board;
  WriteEmptyInputs(board);
  ScratchDir notes;
  // In the background the shell changes a setting of its own while the run goes on;
  // the run's end must leave that change alone.
  std::string resume =
      c.foreground ? "fg; " : "bg; stty eof ^B; " + SettingsTo(notes, "changed") + "wait %1; ";

  PtyOptions options;
  options.command = c.shell;
  // No start-up file of the user's: ENV for dash, --norc for bash.
  options.environment = {"PS1=" + kPrompt, "HISTFILE=/dev/null", "ENV="};
  options.timeout_seconds = 20;
  options.actions = {{kPrompt, SettingsTo(notes, "before") + "'" REVERTOR_BINARY "'\r"},
                     {kReadingGeneral, kCtrlZ, 0, 0.1},
                     {"Stopped", SettingsTo(notes, "stopped") + resume + "status=$?; " +
                                     SettingsTo(notes, "after") + "exit $status\r"}};
  // Typed once the screen has been drawn again, while the run goes on.
  if (c.foreground) options.actions.push_back({kBannerText, kTypedWhileRunning + "\r", 0, 0.1});

  PtyRun run = RunOnTerminal(board.path(), options);

  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 0) << "the run's own status, passed on by the shell";
  EXPECT_EQ(board.Read("Config.BBs").size(), 9711u);
  EXPECT_EQ(CountOf(run.raw, "Stopped"), 1u) << "stopped again, by its tty output?";
  std::string before = Contents(notes / "before");
  ASSERT_FALSE(before.empty());
  EXPECT_EQ(Contents(notes / "stopped"), before) << "keyboard settings while stopped";
  std::string expected_after = c.foreground ? before : Contents(notes / "changed");
  ASSERT_FALSE(expected_after.empty());
  if (!c.foreground) {
    ASSERT_NE(expected_after, before) << "the shell's own change";
  }
  EXPECT_EQ(Contents(notes / "after"), expected_after) << "keyboard settings after the run";

  // The shell's report of the stop is shown in the terminal's own colours.
  std::size_t stopped_at = run.raw.find("Stopped");
  ASSERT_NE(stopped_at, std::string::npos);
  TerminalScreen at_stop(run.raw.substr(0, stopped_at + 7));
  int stopped_row = RowHolding(at_stop, "Stopped");
  ASSERT_GT(stopped_row, 0);
  int stopped_column = static_cast<int>(at_stop.Row(stopped_row).find("Stopped")) + 1;
  EXPECT_TRUE(at_stop.CellAt(stopped_column, stopped_row).foreground.is_default);
  EXPECT_TRUE(at_stop.CellAt(stopped_column, stopped_row).background.is_default);

  // The status line that stood when the run stopped: normally the first, but a stop
  // that comes late under load finds a later one.
  std::string status;
  std::size_t status_before_stop = 0;
  for (const std::string& text : {kReadingGeneral, kReadingMessages, kReadingEvents,
                                  kReadingFileAreas, kWritingControlFile, kWritingConfig}) {
    std::size_t at = run.raw.rfind(text, stopped_at);
    if (at != std::string::npos && at >= status_before_stop) {
      status = text;
      status_before_stop = at;
    }
  }
  ASSERT_FALSE(status.empty());

  std::size_t redrawn = run.raw.find(kBannerText, stopped_at);
  if (!c.foreground) {
    EXPECT_EQ(redrawn, std::string::npos) << "drawn over the shell from the background";
    return;
  }
  // Drawn again: the cleared screen, the banner, the credit and the status line of
  // the moment of the stop, with nothing of the shell's lines left.
  ASSERT_NE(redrawn, std::string::npos);
  std::size_t status_at = run.raw.find(status, redrawn);
  ASSERT_NE(status_at, std::string::npos);
  TerminalScreen again(run.raw.substr(0, status_at + status.size()));
  for (int row = 1; row <= again.rows(); ++row) {
    std::string expected = row == 20   ? RowWith(2, kBannerText)
                           : row == 21 ? RowWith(12, kCreditText)
                           : row == 24 ? RowWith(2, status)
                                       : RowWith(1, "");
    EXPECT_EQ(again.Row(row), expected) << "row " << row;
  }
  Cell banner = again.CellAt(2, 20);
  EXPECT_EQ(banner.foreground.index, 15);
  EXPECT_EQ(banner.background.index, 0);
  // One screen again: every cell on the text's black, the shell's lines' among them.
  for (int row = 1; row <= again.rows(); ++row)
    for (int column = 1; column <= again.columns(); ++column)
      ASSERT_EQ(again.CellAt(column, row).background.index, 0)
          << "column " << column << ", row " << row;
  EXPECT_EQ(again.CursorColumn(), 2 + static_cast<int>(status.size()));
  EXPECT_EQ(again.CursorRow(), 24);
  // The keyboard was taken back: keys typed after fg were not echoed, and wait for
  // the shell, which exited without reading them.
  EXPECT_EQ(run.raw.find(kTypedWhileRunning), std::string::npos);
  EXPECT_EQ(run.pending_input, kTypedWhileRunning + "\n");
}

INSTANTIATE_TEST_SUITE_P(JobControl, JobControl, testing::ValuesIn(kJobControlCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Stops that the test above does not make, in dash (which gives the terminal back
// as the run leaves it): a second Ctrl-Z after the first fg, and SIGSTOP, which the
// run cannot see coming and so cannot give the keyboard back for, followed by fg or
// bg, with the user changing a setting (stty eof ^B) while the run is stopped.
// Afterwards the keyboard settings are exactly the user's: as before the run, with
// that change where the user made one.
struct StopCase {
  const char* name;
  bool stop_signal;  // SIGSTOP sent by a helper; otherwise Ctrl-Z, twice
  bool foreground;   // fg after the stop; otherwise bg
};

const StopCase kStopCases[] = {
    {"SecondCtrlZ", false, true},
    {"StopSignalThenForeground", true, true},
    {"StopSignalThenBackground", true, false},
};

class Stops : public testing::TestWithParam<StopCase> {};

TEST_P(Stops, LeaveTheKeyboardSettingsExactlyTheUsers) {
  const StopCase& c = GetParam();
  ScratchDir board;
  WriteEmptyInputs(board);
  ScratchDir notes;
  // The settings the user wants in the end, taken before the run: those of before
  // with eof changed, for the stops during which the user changes it.
  std::string prepare = SettingsTo(notes, "before") + "stty eof ^B; " +
                        SettingsTo(notes, "changed") + "stty eof ^D; ";
  std::string run = c.stop_signal
                        ? "sh -c '(sleep 0.4; kill -STOP $$) & exec \"$0\"' '" REVERTOR_BINARY "'"
                        : "'" REVERTOR_BINARY "'";
  std::string finish = std::string(c.foreground ? "fg" : "bg; wait %1") + "; status=$?; " +
                       SettingsTo(notes, "after") + "exit $status\r";

  PtyOptions options;
  options.command = {"dash", "-i"};
  options.environment = {"PS1=" + kPrompt, "HISTFILE=/dev/null", "ENV="};
  options.timeout_seconds = 20;
  options.actions = {{kPrompt, prepare + run + "\r"}};
  if (c.stop_signal) {
    options.actions.push_back({"Stopped", "stty eof ^B; " + finish});
  } else {
    options.actions.push_back({kReadingGeneral, kCtrlZ, 0, 0.1});
    options.actions.push_back({"Stopped", "fg\r"});
    options.actions.push_back({kBannerText, kCtrlZ, 0, 0.1});
    options.actions.push_back({"Stopped", finish});
  }

  PtyRun result = RunOnTerminal(board.path(), options);

  ASSERT_FALSE(result.timed_out);
  EXPECT_EQ(result.exit_status, 0) << "the run's own status, passed on by the shell";
  EXPECT_EQ(board.Read("Config.BBs").size(), 9711u);
  EXPECT_EQ(CountOf(result.raw, "Stopped"), c.stop_signal ? 1u : 2u);
  std::string expected = Contents(notes / (c.stop_signal ? "changed" : "before"));
  ASSERT_FALSE(expected.empty());
  ASSERT_NE(Contents(notes / "changed"), Contents(notes / "before"));
  EXPECT_EQ(Contents(notes / "after"), expected) << "keyboard settings after the run";
}

INSTANTIATE_TEST_SUITE_P(JobControl, Stops, testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// SPDX-License-Identifier: MIT
// Ctrl-C typed on the terminal during the run, and the termination signals: the
// break is acted on after the next console write (or as the console is closed),
// shows "^C" once, directly after the last text, and ends the run with 255; every
// way out gives the terminal back as it was.
#include <gtest/gtest.h>
#include <signal.h>

#include <regex>
#include <string>
#include <vector>

#include "harness/directory_state.h"
#include "harness/pty_screen.h"
#include "harness/run_texts.h"
#include "harness/scratch_dir.h"

namespace {

const std::string kCtrlC = "\x03";
// The break is typed this long after the text before a pause appeared, so it falls
// inside the pause whatever the load on the machine.
constexpr double kIntoThePause = 0.1;

// Where the break comes and what the screen shows when it is acted on.
struct BreakCase {
  const char* name;
  std::vector<std::string> inputs;
  std::string typed_after;  // the break is typed once the output holds this
  std::string row24;        // row 24 at the end, "^C" included
  std::vector<std::string> written;
};

const BreakCase kBreakCases[] = {
    // In the pause after a step: acted on after the next status line.
    {"DuringAStepPause",
     {"TarvaCFG.Dat", "MsgCFG.Dat"},
     kReadingGeneral,
     RowWith(2, kReadingMessages + "^C"),
     {}},
    // In the pause of an abort: acted on as the console is closed.
    {"DuringTheAbortPause", {}, kMissingGeneral, RowWith(2, kMissingGeneral + "^C"), {}},
    // After the legacy record is written: acted on after the row is cleared.
    {"DuringTheLastPause",
     {"TarvaCFG.Dat", "MsgCFG.Dat"},
     kWritingConfig,
     RowWith(1, "^C"),
     {"Config.BBs"}},
};

class KeyboardBreak : public testing::TestWithParam<BreakCase> {};

TEST_P(KeyboardBreak, ShowsCtrlCAfterTheLastTextAndEndsWith255) {
  const BreakCase& c = GetParam();
  ScratchDir dir;
  for (const std::string& input : c.inputs) dir.Write(input, "");
  DirectoryState before = StateOf(dir.path());
  PtyOptions options;
  // Keys typed ahead of the break are discarded with it.
  options.actions = {{c.typed_after, "typed ahead\n" + kCtrlC, 0, kIntoThePause}};

  PtyRun run = RunOnTerminal(dir.path(), options);

  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.signal_number, 0);
  EXPECT_EQ(run.exit_status, 255);
  EXPECT_EQ(CountOf(run.raw, "^C"), 1u) << "the terminal echoed the break too?";
  EXPECT_EQ(run.raw.find("Runtime error"), std::string::npos);
  EXPECT_EQ(run.raw.find("typed"), std::string::npos);
  EXPECT_EQ(run.pending_input, "");

  TerminalScreen screen(run.raw);
  EXPECT_EQ(screen.Row(20), RowWith(2, kBannerText));
  EXPECT_EQ(screen.Row(21), RowWith(12, kCreditText));
  EXPECT_EQ(screen.Row(24), c.row24);
  EXPECT_EQ(screen.Row(25), RowWith(1, ""));
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 25);
  EXPECT_EQ(NotGivenBack(run), "");
  EXPECT_EQ(UnexpectedChanges(before, StateOf(dir.path()), c.written), "");
}

INSTANTIATE_TEST_SUITE_P(KeyboardBreak, KeyboardBreak, testing::ValuesIn(kBreakCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The break wakes the pause early; the pause sleeps the rest of its time. The break
// falls early in the abort's pause of 750 ms, after a step's pause of 250 ms: the run
// takes at least its pauses, and more only on a busy machine.
TEST(KeyboardBreak, InterruptedPauseStillLastsItsTime) {
  ScratchDir dir;
  dir.Write("TarvaCFG.Dat", "");
  PtyOptions options;
  options.actions = {{kMissingMessages, kCtrlC, 0, kIntoThePause}};

  PtyRun run = RunOnTerminal(dir.path(), options);

  ASSERT_EQ(run.exit_status, 255);
  ASSERT_EQ(run.action_seconds.size(), 1u) << "the break came after the run";
  EXPECT_GE(run.seconds, 0.25 + 0.75);
}

// A termination signal ends the run at once, by that signal, with the terminal's
// settings and attributes given back and the screen left as it was.
class TerminationSignal : public testing::TestWithParam<int> {};

TEST_P(TerminationSignal, GivesTheTerminalBack) {
  ScratchDir dir;
  dir.Write("TarvaCFG.Dat", "");
  dir.Write("MsgCFG.Dat", "");
  DirectoryState before = StateOf(dir.path());
  PtyOptions options;
  options.actions = {{kReadingGeneral, "", GetParam()}};

  PtyRun run = RunOnTerminal(dir.path(), options);

  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.signal_number, GetParam());
  EXPECT_EQ(NotGivenBack(run), "");
  EXPECT_EQ(run.raw.find("^C"), std::string::npos);
  TerminalScreen screen(run.raw);
  EXPECT_EQ(screen.Row(24), RowWith(2, kReadingGeneral));
  EXPECT_EQ(UnexpectedChanges(before, StateOf(dir.path())), "");
}

INSTANTIATE_TEST_SUITE_P(KeyboardBreak, TerminationSignal,
                         testing::Values(SIGTERM, SIGHUP, SIGQUIT),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

}  // namespace

// SPDX-License-Identifier: MIT
// Ctrl-C typed on the terminal at moments spread over a whole run, from the start of
// the process and its first output to after it has ended, and the moment each
// product begins to be written.
// Every trial ends with 255, or with 0 when the run had already finished;
// Config.Bbs and Varnolek.Ctl are each either exactly as before the run or exactly
// the complete new product, never cut short; no temporary file is left; and the
// terminal's settings are given back as they were. Each trial is a CTest entry of
// its own, so they run side by side; each prints one line for the trial table.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <string>
#include <vector>

#include "harness/pty_screen.h"
#include "harness/scratch_dir.h"
#include "harness/trial_board.h"

namespace {

const std::string kCtrlC = "\x03";

class BreakTrial : public testing::TestWithParam<trial::Moment> {};

TEST_P(BreakTrial, LeavesEachProductWholeAndTheTerminalAsItWas) {
  const trial::Moment& moment = GetParam();
  ScratchDir dir;
  trial::WriteBoard(dir.path());
  PtyOptions options;
  options.actions = {{moment.after_output, kCtrlC, 0, moment.delay_seconds}};

  PtyRun run = RunOnTerminal(dir.path(), options);
  trial::Outcome outcome = trial::Examine(dir.path(), run);
  std::printf("%s\n", trial::Describe("Ctrl-C", moment, outcome).c_str());

  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(trial::ProductsProblem(outcome), "");
  if (outcome.before_output && run.signal_number != 0) {
    // Typed before the program could install its break rule: the break takes its
    // usual course, and nothing of the run has happened yet.
    EXPECT_EQ(run.signal_number, SIGINT);
    EXPECT_EQ(outcome.config, "as before");
    EXPECT_EQ(outcome.control_file, "as before");
    return;
  }
  EXPECT_EQ(run.signal_number, 0) << outcome.ending;
  EXPECT_TRUE(run.exit_status == 255 || run.exit_status == 0) << outcome.ending;
  if (run.exit_status == 255) {
    // Once the run is under way the terminal does not echo the break; the run
    // shows it once.
    if (!outcome.before_output) {
      EXPECT_EQ(CountOf(run.raw, "^C"), 1u);
    }
    EXPECT_EQ(run.raw.find("Runtime error"), std::string::npos);
  } else {
    // A run that ended with 0 finished: the break came after its last console output.
    EXPECT_EQ(outcome.config, "complete");
    EXPECT_EQ(outcome.control_file, "complete");
  }
}

INSTANTIATE_TEST_SUITE_P(BreakTrials, BreakTrial, testing::ValuesIn(trial::Moments(36, 0.037)),
                         [](const auto& info) { return info.param.name; });

}  // namespace

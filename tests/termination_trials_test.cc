// SIGTERM and SIGHUP at moments spread over a whole run, from the start of the
// process and its first output to after it has ended, and the moment each product
// begins to be written. The run
// ends by that signal (or with 0 when it had already finished); Config.Bbs and
// Varnolek.Ctl are each either exactly as before the run or exactly the complete
// new product; no temporary file is left; and the terminal is given back as it
// was. Each trial is a CTest entry of its own and prints one line for the trial
// table.
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>

#include <cstdio>
#include <string>
#include <vector>

#include "harness/pty_screen.h"
#include "harness/scratch_dir.h"
#include "harness/trial_board.h"

namespace {

struct TerminationTrialCase {
  int signal_number;
  trial::Moment moment;
  std::string name;
};

// Twelve moments 110 ms apart and the writes of the products, for each signal;
// SIGHUP's moments lie half a step after SIGTERM's.
std::vector<TerminationTrialCase> Trials() {
  std::vector<TerminationTrialCase> trials;
  for (int signal_number : {SIGTERM, SIGHUP}) {
    double offset = signal_number == SIGHUP ? 0.055 : 0;
    for (const trial::Moment& moment : trial::Moments(12, 0.110, offset))
      trials.push_back(
          {signal_number, moment, std::string("SIG") + sigabbrev_np(signal_number) + moment.name});
  }
  return trials;
}

class TerminationTrial : public testing::TestWithParam<TerminationTrialCase> {};

TEST_P(TerminationTrial, LeavesEachProductWholeAndTheTerminalAsItWas) {
  const TerminationTrialCase& c = GetParam();
  ScratchDir dir;
  trial::WriteBoard(dir.path());
  PtyOptions options;
  options.actions = {{c.moment.after_output, "", c.signal_number, c.moment.delay_seconds}};

  PtyRun run = RunOnTerminal(dir.path(), options);
  trial::Outcome outcome = trial::Examine(dir.path(), run);
  std::printf("%s\n",
              trial::Describe(std::string("SIG") + sigabbrev_np(c.signal_number), c.moment, outcome)
                  .c_str());

  ASSERT_FALSE(run.timed_out);
  if (run.signal_number == 0) {
    // Only a run that had finished before the signal came ends by itself.
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(outcome.config, "complete");
    EXPECT_EQ(outcome.control_file, "complete");
  } else {
    EXPECT_EQ(run.signal_number, c.signal_number) << outcome.ending;
  }
  EXPECT_EQ(run.raw.find("Runtime error"), std::string::npos);
  EXPECT_EQ(trial::ProductsProblem(outcome), "");
}

INSTANTIATE_TEST_SUITE_P(TerminationTrials, TerminationTrial, testing::ValuesIn(Trials()),
                         [](const auto& info) { return info.param.name; });

}  // namespace

// SPDX-License-Identifier: MIT
// A signal that was ignored when the run started stays ignored: nohup's hangup, the
// interrupt and quit that a non-interactive shell ignores for a job it starts in
// the background, a termination or a hangup that the parent ignores. The run then
// finishes and writes both products whole. The same signal, not ignored at the
// start, still ends the run (255 for the interrupt, as for Ctrl-C).
#include <gtest/gtest.h>
#include <signal.h>
#include <string.h>

#include <string>
#include <vector>

#include "harness/run_revertor.h"
#include "harness/scratch_dir.h"
#include "harness/trial_board.h"

namespace {

struct IgnoredSignalCase {
  const char* name;
  // A shell script that starts the run ("$0") and has the signal sent to it while it
  // runs, once its rules are in place and well before it can have finished.
  const char* script;
  int exit_status;    // how the run ends: an exit status, or -1 for the signal
  int signal_number;  // the signal that ends it, when one does
};

// Each script waits until the run has put its signal rules in place (it catches
// SIGCONT, the last rule it sets), not for a fixed time, so a busy machine cannot
// make the signal come before the rules. `ready PID` is defined before each script.
constexpr const char* kReady =
    "ready() { until [ -r /proc/$1/status ] && "
    "[ $(( 0x$(sed -n 's/^SigCgt:[[:space:]]*//p' /proc/$1/status) & 0x20000 )) -ne 0 ]; "
    "do sleep 0.01; done; }; ";

const IgnoredSignalCase kIgnoredSignals[] = {
    {"HangupUnderNohup", "(ready $$; kill -HUP $$) & exec nohup \"$0\"", 0, 0},
    {"InterruptOfAScriptsBackgroundJob", "\"$0\" & job=$!; ready $job; kill -INT $job; wait $job",
     0, 0},
    {"QuitOfAScriptsBackgroundJob", "\"$0\" & job=$!; ready $job; kill -QUIT $job; wait $job", 0,
     0},
    {"TerminationIgnoredByTheParent", "trap '' TERM; (ready $$; kill -TERM $$) & exec \"$0\"", 0,
     0},
    {"HangupIgnoredByTheParent", "trap '' HUP; (ready $$; kill -HUP $$) & exec \"$0\"", 0, 0},
    // Not ignored at the start: the signal has its usual meaning.
    {"InterruptNotIgnored", "(ready $$; kill -INT $$) & exec \"$0\"", 255, 0},
    {"HangupNotIgnored", "(ready $$; kill -HUP $$) & exec \"$0\"", -1, SIGHUP},
};

class IgnoredSignal : public testing::TestWithParam<IgnoredSignalCase> {};

TEST_P(IgnoredSignal, KeepsItsDispositionFromTheStart) {
  const IgnoredSignalCase& c = GetParam();
  ScratchDir dir;
  trial::WriteBoard(dir.path());
  RunOptions options;
  options.wrapper = {"sh", "-c", std::string(kReady) + c.script};

  RunResult run = RunRevertor(dir.path(), options);

  ASSERT_EQ(run.exit_status, c.exit_status) << run.output << run.errors;
  EXPECT_EQ(run.signal_number, c.signal_number);
  const char* state = c.exit_status == 0 ? "complete" : "as before";
  EXPECT_EQ(trial::ProductState(dir / "Config.BBs", trial::OldConfig(), trial::NewConfig()), state);
  if (c.exit_status == 0) {
    EXPECT_EQ(
        trial::ProductState(dir / "Varnolek.Ctl", trial::OldControlFile(), trial::NewControlFile()),
        "complete");
  }
  EXPECT_EQ(trial::StrayEntries(dir.path()), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(IgnoredSignals, IgnoredSignal, testing::ValuesIn(kIgnoredSignals),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

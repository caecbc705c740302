// SPDX-License-Identifier: MIT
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
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/pty_screen.h"
#include "harness/run_revertor.h"
#include "harness/run_texts.h"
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

// SIGKILL, which no handler sees, while a product is being written: strace sends it
// as the run enters the sync of the product's complete new file, the last moment
// before that file gets a name. Each product is as before or complete, and nothing
// that the run made is left in the directory.
struct KillTrialCase {
  const char* name;
  int sync_call;  // the run's syncs: the control file, its directory, Config.Bbs, ...
  const char* control_file;
};

const KillTrialCase kKillTrials[] = {
    {"WhileTheControlFileIsSynced", 1, "as before"},
    {"WhileTheLegacyRecordIsSynced", 3, "complete"},
};

class KillTrial : public testing::TestWithParam<KillTrialCase> {};

TEST_P(KillTrial, LeavesNoStrayFile) {
  const KillTrialCase& c = GetParam();
  if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  ScratchDir dir;
  trial::WriteBoard(dir.path());
  RunOptions options;
  options.wrapper = {"strace", "-qq",
                     "-o",     "/dev/null",
                     "-e",     "trace=fsync",
                     "-e",     "inject=fsync:signal=KILL:when=" + std::to_string(c.sync_call)};
  // LeakSanitizer cannot work in a traced process.
  options.environment = {"ASAN_OPTIONS=detect_leaks=0"};

  RunResult run = RunRevertor(dir.path(), options);

  EXPECT_EQ(run.signal_number, SIGKILL) << run.output << run.errors;
  std::vector<std::string> transcript = LinesOf(run.output);
  ASSERT_FALSE(transcript.empty());
  EXPECT_EQ(transcript.back(), c.sync_call == 1 ? kWritingControlFile : kWritingConfig);
  EXPECT_EQ(trial::StrayEntries(dir.path()), std::vector<std::string>{});
  EXPECT_EQ(trial::ProductState(dir / "Config.BBs", trial::OldConfig(), trial::NewConfig()),
            "as before");
  EXPECT_EQ(
      trial::ProductState(dir / "Varnolek.Ctl", trial::OldControlFile(), trial::NewControlFile()),
      c.control_file);
}

INSTANTIATE_TEST_SUITE_P(TerminationTrials, KillTrial, testing::ValuesIn(kKillTrials),
                         [](const auto& info) { return std::string(info.param.name); });

// SIGTERM or SIGHUP in the middle of a rewrite in place (the control file has a
// second name, so it is rewritten in its own file): strace sends the signal as the
// first write, the part of the new list beyond the old end, returns. The rewrite
// is finished before the signal ends the run, so under both names the list is the
// complete new one, not the old list with the new one's tail.
struct InPlaceTrialCase {
  const char* name;
  int signal_number;
};

const InPlaceTrialCase kInPlaceTrials[] = {
    {"SigtermDuringTheRewrite", SIGTERM},
    {"SighupDuringTheRewrite", SIGHUP},
};

class InPlaceTrial : public testing::TestWithParam<InPlaceTrialCase> {};

TEST_P(InPlaceTrial, LeavesTheProductWhole) {
  const InPlaceTrialCase& c = GetParam();
  if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  ScratchDir dir;
  trial::WriteBoard(dir.path());
  // A hard link is used only where no other user may write the directory (or could
  // have made it anyway).
  std::filesystem::permissions(dir.path(), std::filesystem::perms(0755));
  std::filesystem::create_hard_link(dir / "Varnolek.Ctl", dir / "Backup.Ctl");
  RunOptions options;
  options.wrapper = {
      "strace", "-qq",
      "-o",     "/dev/null",
      "-e",     "trace=pwrite64",
      "-e",     std::string("inject=pwrite64:signal=") + sigabbrev_np(c.signal_number) + ":when=1"};
  // LeakSanitizer cannot work in a traced process.
  options.environment = {"ASAN_OPTIONS=detect_leaks=0"};

  RunResult run = RunRevertor(dir.path(), options);

  EXPECT_EQ(run.signal_number, c.signal_number) << run.output << run.errors;
  for (const char* name : {"Varnolek.Ctl", "Backup.Ctl"})
    EXPECT_EQ(trial::ProductState(dir / name, trial::OldControlFile(), trial::NewControlFile()),
              "complete")
        << name;
  EXPECT_EQ(trial::ProductState(dir / "Config.BBs", trial::OldConfig(), trial::NewConfig()),
            "as before");
}

INSTANTIATE_TEST_SUITE_P(TerminationTrials, InPlaceTrial, testing::ValuesIn(kInPlaceTrials),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

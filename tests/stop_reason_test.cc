// SPDX-License-Identifier: MIT
// Why a run stopped, on standard error as well, for a script that sends standard
// output away (`revertor >/dev/null || alert`): a missing required input (the run
// still ends with 0), or the failed call of a run-time error, its file and what the
// code means, with the location of the message on standard output. Standard output
// keeps its transcript; on a terminal nothing goes to standard error.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "harness/failure_transcript.h"
#include "harness/pty_screen.h"
#include "harness/run_revertor.h"
#include "harness/run_texts.h"
#include "harness/scratch_dir.h"
#include "harness/trial_board.h"

namespace {

namespace fs = std::filesystem;

struct StopCase {
  const char* name;
  std::function<void(const fs::path&)> prepare;  // on the trial board
  std::vector<std::string> wrapper;
  int status;
  // The line on standard error; "@" stands for the location on standard output.
  std::string note;
};

void Remove(const fs::path& board, const char* file) { fs::remove(board / file); }

void ReadOnly(const fs::path& board, const char* file) {
  fs::permissions(board / file, fs::perms(0444));
}

void Directory(const fs::path& board, const char* file) {
  fs::remove(board / file);
  fs::create_directory(board / file);
}

const StopCase kStopCases[] = {
    {"GeneralSettingsMissing",
     [](const fs::path& b) { Remove(b, "TarvaCFG.Dat"); },
     {},
     0,
     "revertor: TarvaCFG.Dat: missing; the run stopped and wrote nothing\n"},
    {"MessageAreasMissing",
     [](const fs::path& b) { Remove(b, "MsgCFG.Dat"); },
     {},
     0,
     "revertor: MsgCFG.Dat: missing; the run stopped and wrote nothing\n"},
    {"GeneralSettingsReadOnly",
     [](const fs::path& b) { ReadOnly(b, "TarvaCFG.Dat"); },
     {},
     5,
     "revertor: TarvaCFG.Dat: open: access denied (Runtime error 005 at @)\n"},
    {"EventsReadOnly",
     [](const fs::path& b) { ReadOnly(b, "EventCFG.Dat"); },
     {},
     5,
     "revertor: EventCFG.Dat: open: access denied (Runtime error 005 at @)\n"},
    {"ControlFileDirectory",
     [](const fs::path& b) { Directory(b, "Varnolek.Ctl"); },
     {},
     5,
     "revertor: Varnolek.Ctl: create: access denied (Runtime error 005 at @)\n"},
    {"LegacyConfigDirectory",
     [](const fs::path& b) { Directory(b, "Config.BBs"); },
     {},
     5,
     "revertor: Config.BBs: create: access denied (Runtime error 005 at @)\n"},
    // 9000 bytes: the list (8600) is written whole, Config.BBs (9711) is cut short.
    {"LegacyConfigCutShort",
     [](const fs::path&) {},
     {"sh", "-c", "ulimit -f 17 && exec \"$0\""},
     101,
     "revertor: Config.BBs: write: disk write error (Runtime error 101 at @)\n"},
};

class StopReason : public testing::TestWithParam<StopCase> {};

TEST_P(StopReason, IsNamedOnStandardErrorWhenStandardOutputIsNoTerminal) {
  const StopCase& c = GetParam();
  ScratchDir board;
  trial::WriteBoard(board.path());
  c.prepare(board.path());
  RunOptions options;
  options.wrapper = c.wrapper;
  RunResult run = RunRevertor(board.path(), options);

  EXPECT_EQ(run.exit_status, c.status) << run.output << run.errors;
  std::string note = c.note;
  if (std::size_t at = note.find('@'); at != std::string::npos) {
    ASSERT_NE(LocationIn(run.output), "") << run.output;
    note.replace(at, 1, LocationIn(run.output));
  }
  EXPECT_EQ(run.errors, note);
}

INSTANTIATE_TEST_SUITE_P(StopReason, StopReason, testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With standard output closed, the message on it is lost, and standard error alone
// tells why the run stopped.
TEST(StopReason, ClosedStandardOutputIsNamedOnStandardError) {
  ScratchDir board;
  trial::WriteBoard(board.path());
  RunOptions options;
  options.wrapper = {"sh", "-c", "exec \"$0\" >&-"};
  RunResult run = RunRevertor(board.path(), options);

  EXPECT_EQ(run.exit_status, 6);
  EXPECT_TRUE(std::regex_match(
      run.errors, std::regex("revertor: standard output: write: invalid handle \\(Runtime error "
                             "006 at [0-9A-F]{4}:[0-9A-F]{4}\\)\n")))
      << run.errors;
}

// On a terminal the screen shows the reason: standard error, here a file, gets
// nothing, and the terminal the run's own texts alone.
struct TerminalCase {
  const char* name;
  void (*prepare)(const fs::path&, const char*);
  int status;
  const char* shown;
};

const TerminalCase kTerminalCases[] = {
    {"MissingInput", Remove, 0, "Error : Missing TarvaCFG.Dat File, Program Aborting."},
    {"RuntimeError", ReadOnly, 5, "Runtime error 005 at "},
};

class StopReasonOnATerminal : public testing::TestWithParam<TerminalCase> {};

TEST_P(StopReasonOnATerminal, GoesNowhereButTheScreen) {
  const TerminalCase& c = GetParam();
  ScratchDir board;
  ScratchDir notes;
  trial::WriteBoard(board.path());
  c.prepare(board.path(), "TarvaCFG.Dat");
  PtyOptions options;
  // sh's $0 is the file for standard error, $1 the binary, which comes last.
  options.wrapper = {"sh", "-c", "exec \"$1\" 2>\"$0\"", (notes / "errors").string()};
  PtyRun run = RunOnTerminal(board.path(), options);

  EXPECT_EQ(run.exit_status, c.status);
  EXPECT_NE(run.raw.find(c.shown), std::string::npos) << run.raw;
  EXPECT_EQ(run.raw.find("revertor:"), std::string::npos) << run.raw;
  ASSERT_TRUE(notes.Has("errors"));
  EXPECT_EQ(notes.Read("errors").size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(StopReason, StopReasonOnATerminal, testing::ValuesIn(kTerminalCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

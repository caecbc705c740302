// SPDX-License-Identifier: MIT
// A board directory that its account may search and write but not list (mode 0311):
// the run cannot read the directory to match names without regard to case, so it
// tries the program's own spelling, the all-upper and the all-lower one by name.
// Inputs under one of those are found and the run finishes. When none of them is
// there, the run cannot know whether the file is missing or spelt otherwise, and
// ends with 5 rather than saying the file is missing. Before, a board of upper-case
// names was "missing" and the run ended with 0, having written nothing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/as_user.h"
#include "harness/failure_transcript.h"
#include "harness/legacy_expectation.h"
#include "harness/run_revertor.h"
#include "harness/run_texts.h"
#include "harness/scratch_dir.h"
#include "harness/trial_board.h"

namespace {

namespace fs = std::filesystem;

std::string Spelt(std::string name, int (*change)(int)) {
  for (char& c : name) c = static_cast<char>(change(static_cast<unsigned char>(c)));
  return name;
}

int Unchanged(int c) { return c; }

struct UnlistedCase {
  const char* name;
  int (*spelling)(int);  // how the inputs' names are spelt
  const char* odd_file;  // an input spelt otherwise ("TARVAcfg.dat"), or ""
  const char* odd_spelling;
  int exit_status;
};

const UnlistedCase kUnlistedCases[] = {
    {"UpperCaseInputs", toupper, "", "", 0},
    {"LowerCaseInputs", tolower, "", "", 0},
    {"TheProgramsOwnSpelling", Unchanged, "", "", 0},
    // No spelling tried is there: the file may be, under another.
    {"GeneralSettingsSpeltOtherwise", toupper, "TARVACFG.DAT", "TARVAcfg.dat", 5},
    {"EventsSpeltOtherwise", toupper, "EVENTCFG.DAT", "EventCfg.Dat", 5},
};

class UnlistedDirectory : public testing::TestWithParam<UnlistedCase> {};

TEST_P(UnlistedDirectory, TriesTheSpellingsByName) {
  const UnlistedCase& c = GetParam();
  SKIP_UNLESS_ROOT();
  ScratchDir scratch;
  fs::path board = scratch / "board";
  fs::create_directory(board);
  trial::WriteBoard(board);
  fs::remove(board / "Config.BBs");
  fs::remove(board / "Varnolek.Ctl");
  for (const char* input : {"TarvaCFG.Dat", "MsgCFG.Dat", "EventCFG.Dat", "FileCFG.Dat"})
    fs::rename(board / input, board / Spelt(input, c.spelling));
  if (*c.odd_file != 0) fs::rename(board / c.odd_file, board / c.odd_spelling);
  ASSERT_EQ(std::system(("chown -R 65534:65534 '" + board.string() + "'").c_str()), 0);
  fs::permissions(board, fs::perms(0311));
  RunOptions options;
  options.wrapper = kAsUnprivilegedUser;

  RunResult run = RunRevertor(board, options);

  fs::permissions(board, fs::perms(0755));
  if (c.exit_status != 0) {
    std::string failed = Spelt(c.odd_file, tolower);
    std::size_t step = 0;
    while (step < kFileSteps.size() && Spelt(kFileSteps[step].file, tolower) != failed) ++step;
    ASSERT_LT(step, kFileSteps.size());
    ExpectFailureAfter(run, 5, TextsUpTo(kFileSteps[step].file));
    EXPECT_FALSE(fs::exists(board / "Config.BBs"));
    return;
  }
  ASSERT_EQ(run.exit_status, 0) << run.output << run.errors;
  EXPECT_EQ(trial::ProductState(board / "Config.BBs", {}, trial::NewConfig()), "complete");
  EXPECT_EQ(trial::ProductState(board / "Varnolek.Ctl", {}, trial::NewControlFile()), "complete");
}

INSTANTIATE_TEST_SUITE_P(UnlistedDirectories, UnlistedDirectory, testing::ValuesIn(kUnlistedCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

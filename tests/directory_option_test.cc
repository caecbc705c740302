// SPDX-License-Identifier: MIT
// -C DIR and --directory=DIR as a process: the board in DIR is converted as a run
// started there would convert it, and nothing is written where the program was
// started; a missing or empty DIR, or one that cannot be entered, is a usage error
// (64) that reads and writes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness/board_fixture.h"
#include "harness/directory_state.h"
#include "harness/run_revertor.h"
#include "harness/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

RunOptions WithArguments(std::vector<std::string> arguments) {
  RunOptions options;
  options.arguments = std::move(arguments);
  return options;
}

// Started in a directory that holds `board/inner/` with a board in it, and one in
// `board/` too.
struct EnteredCase {
  const char* name;
  std::vector<std::string> arguments;
  const char* converted;  // relative to the starting directory
};

const EnteredCase kEnteredCases[] = {
    {"ShortOption", {"-C", "board"}, "board"},
    {"ShortOptionJoined", {"-Cboard"}, "board"},
    {"LongOptionWithEquals", {"--directory=board"}, "board"},
    {"LongOptionSeparate", {"--directory", "board"}, "board"},
    // Each -C is taken from the directory the one before entered, as make and tar do.
    {"TwoInTurn", {"-C", "board", "-C", "inner"}, "board/inner"},
    {"DotDotBack", {"-C", "board/inner", "--directory=.."}, "board"},
};

class DirectoryEntered : public testing::TestWithParam<EnteredCase> {};

TEST_P(DirectoryEntered, ConvertsTheBoardThere) {
  const EnteredCase& c = GetParam();
  ScratchDir start;
  const std::vector<fs::path> boards = {start.path(), start / "board", start / "board" / "inner"};
  fs::create_directories(boards.back());
  fixture::Board board = fixture::EveryFieldBoard();
  for (const fs::path& directory : boards) {
    board.general.Set("Text13", "Board at " + directory.filename().string());
    fixture::WriteBoard(directory, board);
  }
  fs::path converted = start / c.converted;
  ScratchDir alone;
  for (const fs::directory_entry& input : fs::directory_iterator(converted))
    if (input.is_regular_file())
      fs::copy_file(input.path(), alone.path() / input.path().filename());
  RunResult single = RunRevertor(alone.path());
  ASSERT_EQ(single.exit_status, 0);

  RunResult run = RunRevertor(start.path(), WithArguments(c.arguments));

  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(run.errors, "");
  EXPECT_EQ(run.output, single.output);
  DirectoryState products = StateOf(converted), expected = StateOf(alone.path());
  EXPECT_EQ(products["Config.BBs"].content, expected["Config.BBs"].content);
  EXPECT_EQ(products["Varnolek.Ctl"].content, expected["Varnolek.Ctl"].content);
  // The other boards, the one where the program started among them, are not converted.
  for (const fs::path& directory : boards) {
    if (directory == converted) continue;
    EXPECT_FALSE(fs::exists(directory / "Config.BBs")) << directory;
  }
}

INSTANTIATE_TEST_SUITE_P(DirectoryOption, DirectoryEntered, testing::ValuesIn(kEnteredCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string message;  // on standard error
};

const RefusedCase kRefusedCases[] = {
    {"ShortOptionAlone", {"-C"}, "revertor: option '-C' needs a directory; see revertor --help\n"},
    {"LongOptionAlone",
     {"--directory"},
     "revertor: option '--directory' needs a directory; see revertor --help\n"},
    {"LongOptionEmpty",
     {"--directory="},
     "revertor: option '--directory' needs a directory; see revertor --help\n"},
    {"ShortOptionEmpty",
     {"-C", ""},
     "revertor: option '-C' needs a directory; see revertor --help\n"},
    {"Missing",
     {"-C", "missing"},
     "revertor: cannot change to directory 'missing': No such file or directory\n"},
    {"AFile",
     {"-C", "TarvaCFG.Dat"},
     "revertor: cannot change to directory 'TarvaCFG.Dat': Not a directory\n"},
    {"EscapeSequenceInTheName",
     {"--directory=\x1b[2J"},
     "revertor: cannot change to directory '\\x1b[2J': No such file or directory\n"},
    // The first directory is entered, the second is not: nothing happens in either.
    {"SecondMissing",
     {"-C", "board", "-C", "missing"},
     "revertor: cannot change to directory 'missing': No such file or directory\n"},
    {"ArgumentAfter",
     {"-C", "board", "extra"},
     "revertor: argument 'extra' not understood; run revertor with no arguments in the "
     "board's directory, or see revertor --help\n"},
    // --help and --version stand alone.
    {"HelpAfter",
     {"-C", "board", "--help"},
     "revertor: argument '--help' not understood; run revertor with no arguments in the "
     "board's directory, or see revertor --help\n"},
};

class DirectoryRefused : public testing::TestWithParam<RefusedCase> {};

TEST_P(DirectoryRefused, IsAUsageErrorThatTouchesNothing) {
  const RefusedCase& c = GetParam();
  ScratchDir start;
  fixture::WriteBoard(start.path(), fixture::EveryFieldBoard());
  fs::create_directory(start / "board");
  fixture::WriteBoard(start / "board", fixture::EveryFieldBoard());
  DirectoryState before = StateOf(start.path()), board_before = StateOf(start / "board");

  RunOptions options = WithArguments(c.arguments);
  options.real_pauses = true;  // the run's time is checked
  RunResult run = RunRevertor(start.path(), options);

  EXPECT_EQ(run.exit_status, 64);
  EXPECT_EQ(run.errors, c.message);
  EXPECT_EQ(run.output, "");
  EXPECT_LT(run.seconds - run.waiting_seconds, 0.5);
  EXPECT_EQ(UnexpectedChanges(before, StateOf(start.path())), "");
  EXPECT_EQ(UnexpectedChanges(board_before, StateOf(start / "board")), "");
}

INSTANTIATE_TEST_SUITE_P(DirectoryOption, DirectoryRefused, testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

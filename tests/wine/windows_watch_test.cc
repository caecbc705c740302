// SPDX-License-Identifier: MIT
// revertor.exe --watch under Wine, where ReadDirectoryChangesW stands on the same
// kernel's inotify: the Windows watch judged as the Linux one is, by the products a
// single run of the Linux build writes for the same board. Wine turns SIGINT into the
// console's Ctrl-C.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "harness/board_fixture.h"
#include "harness/pty_screen.h"
#include "harness/scratch_dir.h"
#include "harness/watch_process.h"
#include "wine/wine_run.h"

namespace {

namespace fs = std::filesystem;

constexpr char kWrote[] = "Writting : Config.Bbs\n";
constexpr char kChanged[] = " changed: ";
// Wine starts each run as a process of its own, which takes a while on a busy machine.
constexpr double kRunSeconds = 30;

class WineWatch : public testing::Test {
 protected:
  void Start(const fixture::Board& board) {
    fixture::WriteBoard(board_.path(), board);
    RunOptions options;
    options.wrapper = {"wine"};
    options.environment = kWineEnvironment;
    options.arguments = {"-C", WindowsPathOf(board_.path()), "--watch"};
    watch_ = std::make_unique<WatchProcess>(kWindowsRevertor, elsewhere_.path(), options);
  }
  bool WaitForRuns(int runs) {
    if (!watch_->WaitFor(kWrote, runs, kRunSeconds)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    return true;
  }
  // The second after a run, in which the watch finds the inputs that the run opened
  // for writing unchanged.
  void LetTheRunsEventsPass() { std::this_thread::sleep_for(std::chrono::milliseconds(1500)); }
  int Runs() const { return watch_->Count(kWrote); }

  ScratchDir board_;
  ScratchDir elsewhere_;
  std::unique_ptr<WatchProcess> watch_;
};

// The first conversion, a save renamed in, a write in place: each makes the products
// of a single run; nothing is written where the watch started.
TEST_F(WineWatch, ConvertsAtStartAndOnEachChange) {
  fixture::Board first = BoardNamed("First Board"), second = BoardNamed("Second Board");
  fixture::Board third = second;
  third.message_areas[0].name = "Changed Area";
  SingleRun expected_first = SingleRunOf(first), expected_second = SingleRunOf(second),
            expected_third = SingleRunOf(third);
  Start(first);
  ASSERT_TRUE(WaitForRuns(1)) << watch_->Output() << watch_->Errors();
  EXPECT_EQ(FileText(board_ / "Config.BBs"), expected_first.legacy);
  EXPECT_EQ(FileText(board_ / "Varnolek.Ctl"), expected_first.control);
  EXPECT_NE(watch_->Output().find(" watching: converting\n" + expected_first.transcript),
            std::string::npos)
      << watch_->Output();
  LetTheRunsEventsPass();

  SaveRenamed(board_.path(), second, "TarvaCFG.Dat", "TarvaCFG.Dat");
  ASSERT_TRUE(WaitForRuns(2)) << watch_->Output();
  EXPECT_EQ(FileText(board_ / "Config.BBs"), expected_second.legacy);
  EXPECT_EQ(watch_->Count(std::string(kChanged) + "TarvaCFG.Dat\n"), 1) << watch_->Output();
  LetTheRunsEventsPass();

  WriteInPlace(board_ / "MsgCFG.Dat", third, "MsgCFG.Dat", 148);
  ASSERT_TRUE(WaitForRuns(3)) << watch_->Output();
  EXPECT_EQ(FileText(board_ / "Config.BBs"), expected_third.legacy);
  EXPECT_EQ(watch_->Count(std::string(kChanged) + "MsgCFG.Dat\n"), 1) << watch_->Output();
  EXPECT_TRUE(elsewhere_.Entries().empty());
  EXPECT_EQ(watch_->Stop(SIGINT, kRunSeconds).exit_status, 0);
}

// Its own products and an input opened for writing and closed unchanged start
// nothing: Config.BBs keeps its bytes and no second run is seen for several seconds.
TEST_F(WineWatch, OwnProductsAndAnOpenWithoutChangeStartNothing) {
  Start(BoardNamed("Quiet Board"));
  ASSERT_TRUE(WaitForRuns(1)) << watch_->Output();
  std::this_thread::sleep_for(std::chrono::seconds(4));
  EXPECT_EQ(Runs(), 1) << watch_->Output();
  for (const char* name : {"TarvaCFG.Dat", "MsgCFG.Dat", "EventCFG.Dat", "FileCFG.Dat"})
    close(open((board_ / name).c_str(), O_RDWR));
  std::this_thread::sleep_for(std::chrono::seconds(4));
  EXPECT_EQ(Runs(), 1) << watch_->Output();
  EXPECT_EQ(watch_->Stop(SIGINT, kRunSeconds).exit_status, 0);
}

// Five saves in half a second make one run, with the products of the last state.
TEST_F(WineWatch, BurstMakesOneRun) {
  Start(BoardNamed("Board 0"));
  ASSERT_TRUE(WaitForRuns(1)) << watch_->Output();
  LetTheRunsEventsPass();
  const char* inputs[] = {"TarvaCFG.Dat", "MsgCFG.Dat", "EventCFG.Dat", "FileCFG.Dat",
                          "TarvaCFG.Dat"};
  fixture::Board last;
  // Staged first, so that the five saves are five renames a tenth of a second apart.
  std::vector<fs::path> staged;
  for (int i = 0; i < 5; ++i) {
    last = BoardNamed("Board " + std::to_string(i + 1));
    last.events[0].start_time = 3600 * (i + 1);
    last.message_areas[0].name = "Area " + std::to_string(i + 1);
    last.file_areas[0].name = "Files " + std::to_string(i + 1);
    staged.push_back(StageSave(board_.path(), last, inputs[i], "." + std::to_string(i)));
  }
  for (int i = 0; i < 5; ++i) {
    fs::rename(staged[i], board_ / inputs[i]);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ScratchDir copy;
  for (const char* name : {"TarvaCFG.Dat", "MsgCFG.Dat", "EventCFG.Dat", "FileCFG.Dat"})
    fs::copy_file(board_ / name, copy / name);
  ASSERT_EQ(RunRevertor(copy.path()).exit_status, 0);
  ASSERT_TRUE(WaitForRuns(2)) << watch_->Output();
  std::this_thread::sleep_for(std::chrono::seconds(4));
  EXPECT_EQ(Runs(), 2) << watch_->Output();
  EXPECT_EQ(FileText(board_ / "Config.BBs"), FileText(copy / "Config.BBs"));
  EXPECT_EQ(FileText(board_ / "Varnolek.Ctl"), FileText(copy / "Varnolek.Ctl"));
  EXPECT_EQ(watch_->Stop(SIGINT, kRunSeconds).exit_status, 0);
}

// A failed run (a folder where Config.BBs goes) is reported and the next change
// converts again; an input removed and put back is a change each time.
TEST_F(WineWatch, FailedRunThenAGoodOneAndAnInputRemovedAndPutBack) {
  fixture::Board second = BoardNamed("Second Board"), third = BoardNamed("Third Board");
  SingleRun expected = SingleRunOf(third);
  Start(BoardNamed("First Board"));
  ASSERT_TRUE(WaitForRuns(1)) << watch_->Output();
  LetTheRunsEventsPass();
  fs::remove(board_ / "Config.BBs");
  fs::create_directory(board_ / "Config.BBs");
  SaveRenamed(board_.path(), second, "TarvaCFG.Dat", "TarvaCFG.Dat");
  ASSERT_TRUE(watch_->WaitFor(" the run ended with status 5\n", 1, kRunSeconds))
      << watch_->Output();
  EXPECT_EQ(watch_->Count("Runtime error 005 at "), 1) << watch_->Output();
  LetTheRunsEventsPass();

  fs::remove(board_ / "Config.BBs");
  SaveRenamed(board_.path(), third, "TarvaCFG.Dat", "TarvaCFG.Dat");
  ASSERT_TRUE(WaitForRuns(3)) << watch_->Output();
  EXPECT_EQ(FileText(board_ / "Config.BBs"), expected.legacy);
  LetTheRunsEventsPass();

  fs::rename(board_ / "EventCFG.Dat", elsewhere_ / "EventCFG.Dat");
  ASSERT_TRUE(WaitForRuns(4)) << watch_->Output();
  EXPECT_EQ(watch_->Count(std::string(kChanged) + "EventCFG.Dat (removed)\n"), 1)
      << watch_->Output();
  EXPECT_NE(FileText(board_ / "Config.BBs"), expected.legacy);
  LetTheRunsEventsPass();
  fs::rename(elsewhere_ / "EventCFG.Dat", board_ / "EventCFG.Dat");
  ASSERT_TRUE(WaitForRuns(5)) << watch_->Output();
  EXPECT_EQ(watch_->Count(std::string(kChanged) + "EventCFG.Dat (appeared)\n"), 1)
      << watch_->Output();
  EXPECT_EQ(FileText(board_ / "Config.BBs"), expected.legacy);
  EXPECT_EQ(watch_->Stop(SIGINT, kRunSeconds).exit_status, 0);
}

// Ctrl-C (SIGINT, as Wine passes it on) ends the watch with 0, waiting or during a
// run, with nothing left half-written and nothing changing after the end.
class WineStoppedWatch : public WineWatch, public testing::WithParamInterface<bool> {};

TEST_P(WineStoppedWatch, EndsWithZeroAndNothingLeft) {
  fixture::Board first = BoardNamed("First Board"), second = BoardNamed("Second Board");
  SingleRun old_products = SingleRunOf(first), new_products = SingleRunOf(second);
  Start(first);
  ASSERT_TRUE(WaitForRuns(1)) << watch_->Output();
  if (GetParam()) {
    LetTheRunsEventsPass();
    SaveRenamed(board_.path(), second, "TarvaCFG.Dat", "TarvaCFG.Dat");
    ASSERT_TRUE(watch_->WaitFor("Reading : TarvaCFG.Dat\n", 2, kRunSeconds)) << watch_->Output();
  }
  RunResult end = watch_->Stop(SIGINT, kRunSeconds);
  EXPECT_EQ(end.exit_status, 0) << end.output;
  EXPECT_EQ(board_.Entries(),
            (std::vector<std::string>{"Config.BBs", "EventCFG.Dat", "FileCFG.Dat", "MsgCFG.Dat",
                                      "TarvaCFG.Dat", "Varnolek.Ctl"}));
  std::string legacy = FileText(board_ / "Config.BBs");
  EXPECT_TRUE(legacy == old_products.legacy || legacy == new_products.legacy);
  DirectoryState at_end = StateOf(board_.path());
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EXPECT_EQ(UnexpectedChanges(at_end, StateOf(board_.path())), "");
}

INSTANTIATE_TEST_SUITE_P(Stops, WineStoppedWatch, testing::Values(false, true),
                         [](const auto& info) {
                           return std::string(info.param ? "DuringARun" : "WhileWaiting");
                         });

}  // namespace

namespace {

// -C on Windows: the board in the folder named (as UTF-16, whatever the ANSI code
// page) is converted as the Linux build converts it; a folder that cannot be entered
// is a wrong argument, named with the system's reason, and nothing is written.
TEST(WindowsDirectoryOption, ConvertsTheBoardThereOrRefusesTheFolder) {
  fixture::Board board = BoardNamed("Board in \xce\xa9mega");
  SingleRun expected = SingleRunOf(board);
  ScratchDir start;
  fs::path folder = start / "\xce\xa9mega node";
  fs::create_directory(folder);
  fixture::WriteBoard(folder, board);

  RunResult run = RunUnderWine(kWindowsRevertor, start.path(), {"-C", WindowsPathOf(folder)});
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(run.output, expected.transcript);
  EXPECT_EQ(FileText(folder / "Config.BBs"), expected.legacy);
  EXPECT_EQ(FileText(folder / "Varnolek.Ctl"), expected.control);
  EXPECT_FALSE(fs::exists(start / "Config.BBs"));

  DirectoryState before = StateOf(folder);
  RunResult refused = RunUnderWine(kWindowsRevertor, folder, {"--directory=missing"});
  EXPECT_EQ(refused.exit_status, 64);
  EXPECT_EQ(refused.errors.rfind("revertor: cannot change to directory 'missing': ", 0), 0u)
      << refused.errors;
  EXPECT_EQ(refused.errors.back(), '\n');
  EXPECT_EQ(refused.output, "");
  EXPECT_EQ(UnexpectedChanges(before, StateOf(folder)), "");
}

}  // namespace

namespace {

// On a console the watch's runs write the plain transcript, which the watch passes on
// to the console, never the screen; Ctrl-C typed on it ends the watch with 0, the
// console's settings as they were, also in the middle of a run, which then stops at
// its next status line (Ctrl-Break from the watch) or finishes.
struct ConsoleCase {
  const char* name;
  std::string typed_after;
  double delay_seconds;
};

const ConsoleCase kConsoleCases[] = {
    {"CtrlCWhileWaiting", "Writting : Config.Bbs", 2.0},
    {"CtrlCDuringARun", "Reading : MsgCFG.Dat", 0.1},
};

class WindowsWatchOnAConsole : public testing::TestWithParam<ConsoleCase> {};

TEST_P(WindowsWatchOnAConsole, WritesPlainLinesAndEndsOnCtrlC) {
  const ConsoleCase& c = GetParam();
  ScratchDir board;
  fixture::Board written = BoardNamed("Console Board");
  SingleRun expected = SingleRunOf(written);
  fixture::WriteBoard(board.path(), written);
  PtyOptions options;
  options.command = {"wine", kWindowsRevertor.string(), "--watch"};
  options.environment = kWineEnvironment;
  options.actions = {{c.typed_after, "\x03", 0, c.delay_seconds}};
  options.timeout_seconds = 40;

  PtyRun run = RunOnTerminal(board.path(), options);

  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 0) << run.raw;
  TerminalScreen screen(run.raw);
  // The banner is a line of the transcript, near the top, not on row 20.
  EXPECT_EQ(screen.Row(20).find("Revertor;"), std::string::npos) << run.raw;
  std::string shown;
  for (int row = 1; row <= 25; ++row) shown += screen.Row(row) + "\n";
  EXPECT_NE(shown.find(" watching: converting"), std::string::npos) << shown;
  EXPECT_NE(shown.find("Reading : MsgCFG.Dat"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("Runtime error"), std::string::npos) << shown;
  // A run stopped by the break wrote nothing; one that finished, its products.
  bool broken = shown.find(" the run ended with status 255") != std::string::npos;
  EXPECT_EQ(board.Has("Config.BBs"), !broken) << shown;
  if (!broken) {
    EXPECT_EQ(FileText(board / "Config.BBs"), expected.legacy);
  }
  EXPECT_EQ(board.Entries().size(), broken ? 4u : 6u) << shown;
  EXPECT_EQ(SettingsDifference(run.before, run.after), "");
}

INSTANTIATE_TEST_SUITE_P(Watch, WindowsWatchOnAConsole, testing::ValuesIn(kConsoleCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

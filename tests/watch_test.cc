// SPDX-License-Identifier: MIT
// revertor --watch as a process: the real binary watching a scratch board while the
// test changes it, judged by the products it leaves, the transcript it writes and
// its exit status. The products each run should write are those of a single run of
// the same binary on a copy of the same inputs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "harness/as_user.h"
#include "harness/board_fixture.h"
#include "harness/directory_state.h"
#include "harness/pty_screen.h"
#include "harness/run_revertor.h"
#include "harness/scratch_dir.h"
#include "harness/watch_process.h"

namespace {

namespace fs = std::filesystem;

constexpr char kWrote[] = "Writting : Config.Bbs\n";
constexpr char kChanged[] = " changed: ";
// Long enough for a run on a busy machine: the quiet second, the run's pauses, and
// the start of a process.
constexpr double kRunSeconds = 15;

ino_t InodeOf(const fs::path& path) {
  struct stat status {};
  return lstat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

// A watch started on a board, through -C from another directory.
class Watch : public testing::Test {
 protected:
  void Start(const fixture::Board& board) {
    fixture::WriteBoard(board_.path(), board);
    Start();
  }
  void Start() {
    RunOptions options;
    options.arguments = {"-C", board_.path().string(), "--watch"};
    watch_ = std::make_unique<WatchProcess>(REVERTOR_BINARY, elsewhere_.path(), options);
  }
  // Waits until `runs` runs have written Config.BBs and the last one has had its last
  // pause (250 ms) and ended.
  bool WaitForRuns(int runs) {
    if (!watch_->WaitFor(kWrote, runs, kRunSeconds)) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return true;
  }
  // Each run opens all four inputs for writing: the watch takes the second after a
  // run to find them unchanged. A change that comes after that second is seen by its
  // own events alone.
  void LetTheRunsEventsPass() { std::this_thread::sleep_for(std::chrono::milliseconds(1500)); }
  int Runs() const { return watch_->Count(kWrote); }

  ScratchDir board_;
  ScratchDir elsewhere_;
  std::unique_ptr<WatchProcess> watch_;
};

// The first conversion is a single run's, headed by the local time; nothing is
// written where the watch was started, and SIGTERM ends it with 0.
TEST_F(Watch, FirstConversionIsASingleRun) {
  fixture::Board board = BoardNamed("First Board");
  SingleRun expected = SingleRunOf(board);
  Start(board);
  ASSERT_TRUE(WaitForRuns(1)) << watch_->Output();
  EXPECT_EQ(FileText(board_ / "Config.BBs"), expected.legacy);
  EXPECT_EQ(FileText(board_ / "Varnolek.Ctl"), expected.control);
  std::string output = watch_->Output();
  std::size_t line_end = output.find('\n');
  ASSERT_NE(line_end, std::string::npos);
  EXPECT_TRUE(
      std::regex_match(output.substr(0, line_end + 1),
                       std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d watching: converting\n)")))
      << output;
  EXPECT_EQ(output.substr(line_end + 1), expected.transcript);
  EXPECT_TRUE(elsewhere_.Entries().empty());

  RunResult end = watch_->Stop(SIGTERM);
  EXPECT_EQ(end.exit_status, 0);
  EXPECT_EQ(end.errors, "");
}

// A new TarvaCFG.Dat renamed over the old one, whose name the board spells in capitals:
// one run, headed by the name of the input that changed, writes the new products.
TEST_F(Watch, ChangeRenamedInConvertsAgain) {
  fixture::Board first = BoardNamed("First Board"), second = BoardNamed("Second Board");
  SingleRun expected = SingleRunOf(second);
  fixture::WriteBoard(board_.path(), first);
  fs::rename(board_ / "TarvaCFG.Dat", board_ / "TARVACFG.DAT");
  Start();
  ASSERT_TRUE(WaitForRuns(1)) << watch_->Output();
  LetTheRunsEventsPass();

  auto saved = std::chrono::steady_clock::now();
  SaveRenamed(board_.path(), second, "TarvaCFG.Dat", "TARVACFG.DAT");
  ASSERT_TRUE(
      WaitUntil([&] { return FileText(board_ / "Config.BBs") == expected.legacy; }, kRunSeconds))
      << watch_->Output();
  double latency = std::chrono::duration<double>(std::chrono::steady_clock::now() - saved).count();
  RecordProperty("latency_ms", static_cast<int>(latency * 1000));
  std::printf("latency from the save to the new Config.BBs: %.3f s\n", latency);
  // The quiet second and the run's 1.25 s of pauses, and a run to start and finish.
  EXPECT_LT(latency, 10.0);
  EXPECT_GT(latency, 1.0);
  ASSERT_TRUE(WaitForRuns(2));
  EXPECT_EQ(watch_->Count(std::string(kChanged) + "TarvaCFG.Dat\n"), 1) << watch_->Output();
  EXPECT_EQ(watch_->Stop(SIGTERM).exit_status, 0);
}

// MsgCFG.Dat written in place, its size unchanged: one run.
TEST_F(Watch, ChangeWrittenInPlaceConvertsAgain) {
  fixture::Board first = BoardNamed("First Board"), second = first;
  second.message_areas[0].name = "Changed Area";
  SingleRun expected = SingleRunOf(second);
  Start(first);
  ASSERT_TRUE(WaitForRuns(1)) << watch_->Output();
  LetTheRunsEventsPass();

  WriteInPlace(board_ / "MsgCFG.Dat", second, "MsgCFG.Dat", 148);
  ASSERT_TRUE(WaitForRuns(2)) << watch_->Output();
  EXPECT_EQ(FileText(board_ / "Config.BBs"), expected.legacy);
  EXPECT_EQ(watch_->Count(std::string(kChanged) + "MsgCFG.Dat\n"), 1) << watch_->Output();
  EXPECT_EQ(watch_->Stop(SIGTERM).exit_status, 0);
}

// What starts nothing: an input opened for writing and closed unchanged, as every run
// does to all four; the run's own products; other files of the directory. Config.BBs
// keeps its identity for several seconds after each.
enum class Touch { kNothing, kOpenAndClose, kOtherFile, kProductRemoved };

struct QuietCase {
  const char* name;
  Touch touch;
};

const QuietCase kQuietCases[] = {
    {"OwnProducts", Touch::kNothing},
    {"OpenAndCloseWithoutChange", Touch::kOpenAndClose},
    {"OtherFile", Touch::kOtherFile},
    {"ProductRemoved", Touch::kProductRemoved},
};

class QuietWatch : public Watch, public testing::WithParamInterface<QuietCase> {};

TEST_P(QuietWatch, StartsNoRun) {
  Start(BoardNamed("Quiet Board"));
  ASSERT_TRUE(WaitForRuns(1)) << watch_->Output();
  ino_t legacy = InodeOf(board_ / "Config.BBs");
  switch (GetParam().touch) {
    case Touch::kNothing:
      break;
    case Touch::kOpenAndClose:
      for (const char* name : {"TarvaCFG.Dat", "MsgCFG.Dat", "EventCFG.Dat", "FileCFG.Dat"})
        close(open((board_ / name).c_str(), O_RDWR));
      break;
    case Touch::kOtherFile:
      board_.Write("TarvaCFG.Bak", "a copy");
      board_.Write("notes.txt", "a note");
      break;
    case Touch::kProductRemoved:
      fs::remove(board_ / "Varnolek.Ctl");
      legacy = 0;
      break;
  }
  std::this_thread::sleep_for(std::chrono::seconds(4));
  EXPECT_EQ(Runs(), 1) << watch_->Output();
  if (legacy != 0) {
    EXPECT_EQ(InodeOf(board_ / "Config.BBs"), legacy);
  }
  EXPECT_EQ(watch_->Stop(SIGTERM).exit_status, 0);
}

INSTANTIATE_TEST_SUITE_P(Watch, QuietWatch, testing::ValuesIn(kQuietCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Five saves in half a second, over all four inputs: one run, once the directory has
// been quiet, with the products of the last state.
TEST_F(Watch, BurstMakesOneRun) {
  Start(BoardNamed("Board 0"));
  ASSERT_TRUE(WaitForRuns(1)) << watch_->Output();
  fixture::Board last;
  const char* inputs[] = {"TarvaCFG.Dat", "MsgCFG.Dat", "EventCFG.Dat", "FileCFG.Dat",
                          "TarvaCFG.Dat"};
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
  // What a single run makes of the board as the saves left it.
  {
    ScratchDir copy;
    for (const char* name : {"TarvaCFG.Dat", "MsgCFG.Dat", "EventCFG.Dat", "FileCFG.Dat"})
      fs::copy_file(board_ / name, copy / name);
    RunResult single = RunRevertor(copy.path());
    ASSERT_EQ(single.exit_status, 0);
    ASSERT_TRUE(WaitForRuns(2)) << watch_->Output();
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_EQ(Runs(), 2) << watch_->Output();
    EXPECT_EQ(FileText(board_ / "Config.BBs"), FileText(copy / "Config.BBs"));
    EXPECT_EQ(FileText(board_ / "Varnolek.Ctl"), FileText(copy / "Varnolek.Ctl"));
  }
  EXPECT_EQ(watch_->Count(std::string(kChanged) +
                          "TarvaCFG.Dat, MsgCFG.Dat, EventCFG.Dat, FileCFG.Dat\n"),
            1)
      << watch_->Output();
  EXPECT_EQ(watch_->Stop(SIGTERM).exit_status, 0);
}

// A run that fails (a directory where Config.BBs goes, error 5) is reported and the
// watch goes on: the next change converts again.
TEST_F(Watch, FailedRunIsFollowedByAGoodOne) {
  fixture::Board second = BoardNamed("Second Board"), third = BoardNamed("Third Board");
  SingleRun expected = SingleRunOf(third);
  Start(BoardNamed("First Board"));
  ASSERT_TRUE(WaitForRuns(1)) << watch_->Output();
  fs::remove(board_ / "Config.BBs");
  fs::create_directory(board_ / "Config.BBs");

  SaveRenamed(board_.path(), second, "TarvaCFG.Dat", "TarvaCFG.Dat");
  ASSERT_TRUE(watch_->WaitFor(" the run ended with status 5\n", 1, kRunSeconds))
      << watch_->Output();
  EXPECT_EQ(watch_->Count("Runtime error 005 at "), 1) << watch_->Output();
  EXPECT_TRUE(fs::is_directory(board_ / "Config.BBs"));

  fs::remove(board_ / "Config.BBs");
  SaveRenamed(board_.path(), third, "TarvaCFG.Dat", "TarvaCFG.Dat");
  ASSERT_TRUE(WaitForRuns(3)) << watch_->Output();
  EXPECT_EQ(FileText(board_ / "Config.BBs"), expected.legacy);
  EXPECT_EQ(watch_->Count(" the run ended with status "), 1) << watch_->Output();
  EXPECT_EQ(watch_->Stop(SIGTERM).exit_status, 0);
}

// An input made read-only is a change of its status: the run fails with 5, as a run
// by the board's account fails on it, and the watch goes on; made writable again, the
// next run converts. (As that account: root writes a read-only file.)
TEST_F(Watch, ReadOnlyInputFailsAndWritableAgainConverts) {
  SKIP_UNLESS_ROOT();
  fixture::Board board = BoardNamed("Read-only Board");
  SingleRun expected = SingleRunOf(board);
  fixture::WriteBoard(board_.path(), board);
  for (const fs::directory_entry& entry : fs::directory_iterator(board_.path()))
    ASSERT_EQ(chown(entry.path().c_str(), 65534, 65534), 0);
  ASSERT_EQ(chown(board_.path().c_str(), 65534, 65534), 0);
  RunOptions options;
  options.wrapper = kAsUnprivilegedUser;
  options.arguments = {"--watch"};
  watch_ = std::make_unique<WatchProcess>(REVERTOR_BINARY, board_.path(), options);
  ASSERT_TRUE(WaitForRuns(1)) << watch_->Output() << watch_->Errors();
  LetTheRunsEventsPass();

  fs::permissions(board_ / "MsgCFG.Dat", fs::perms::owner_write, fs::perm_options::remove);
  ASSERT_TRUE(watch_->WaitFor(" the run ended with status 5\n", 1, kRunSeconds))
      << watch_->Output();
  EXPECT_EQ(watch_->Count(std::string(kChanged) + "MsgCFG.Dat\n"), 1) << watch_->Output();
  EXPECT_EQ(watch_->Count("Runtime error 005 at "), 1) << watch_->Output();
  LetTheRunsEventsPass();

  fs::permissions(board_ / "MsgCFG.Dat", fs::perms::owner_write, fs::perm_options::add);
  ASSERT_TRUE(WaitForRuns(2)) << watch_->Output();
  EXPECT_EQ(watch_->Count(std::string(kChanged) + "MsgCFG.Dat\n"), 2) << watch_->Output();
  EXPECT_EQ(FileText(board_ / "Config.BBs"), expected.legacy);
  EXPECT_EQ(watch_->Count(" the run ended with status "), 1) << watch_->Output();
  EXPECT_EQ(watch_->Stop(SIGTERM).exit_status, 0);
}

// An input removed is a change (the run reports it missing), and put back another.
TEST_F(Watch, InputRemovedAndPutBack) {
  fixture::Board board = BoardNamed("Event Board");
  SingleRun expected = SingleRunOf(board);
  Start(board);
  ASSERT_TRUE(WaitForRuns(1)) << watch_->Output();
  std::string events = FileText(board_ / "EventCFG.Dat");
  std::string first_legacy = FileText(board_ / "Config.BBs");

  fs::rename(board_ / "EventCFG.Dat", elsewhere_ / "EventCFG.Dat");
  ASSERT_TRUE(WaitForRuns(2)) << watch_->Output();
  EXPECT_EQ(watch_->Count(std::string(kChanged) + "EventCFG.Dat (removed)\n"), 1)
      << watch_->Output();
  EXPECT_EQ(watch_->Count("Error : Missing EventCFG.Dat File\n"), 1);
  EXPECT_NE(FileText(board_ / "Config.BBs"), first_legacy);

  fs::rename(elsewhere_ / "EventCFG.Dat", board_ / "EventCFG.Dat");
  ASSERT_TRUE(WaitForRuns(3)) << watch_->Output();
  EXPECT_EQ(watch_->Count(std::string(kChanged) + "EventCFG.Dat (appeared)\n"), 1)
      << watch_->Output();
  EXPECT_EQ(FileText(board_ / "Config.BBs"), expected.legacy);
  EXPECT_EQ(watch_->Stop(SIGTERM).exit_status, 0);
}

// SIGTERM, SIGINT and SIGHUP end the watch with 0, waiting or in the middle of a run;
// a run in progress finishes or ends as a break does, and nothing of it is left
// half-written: no temporary file, and each product whole, the old or the new.
struct StopCase {
  const char* name;
  int signal_number;
  bool during_run;
};

const StopCase kStopCases[] = {
    {"TermWhileWaiting", SIGTERM, false}, {"IntWhileWaiting", SIGINT, false},
    {"HupWhileWaiting", SIGHUP, false},   {"TermDuringARun", SIGTERM, true},
    {"IntDuringARun", SIGINT, true},
};

class StoppedWatch : public Watch, public testing::WithParamInterface<StopCase> {};

TEST_P(StoppedWatch, EndsWithZeroAndNothingLeft) {
  const StopCase& c = GetParam();
  fixture::Board first = BoardNamed("First Board"), second = BoardNamed("Second Board");
  SingleRun old_products = SingleRunOf(first), new_products = SingleRunOf(second);
  Start(first);
  ASSERT_TRUE(WaitForRuns(1)) << watch_->Output();
  if (c.during_run) {
    SaveRenamed(board_.path(), second, "TarvaCFG.Dat", "TarvaCFG.Dat");
    ASSERT_TRUE(watch_->WaitFor("Reading : TarvaCFG.Dat\n", 2, kRunSeconds)) << watch_->Output();
  }
  RunResult end = watch_->Stop(c.signal_number);
  EXPECT_EQ(end.exit_status, 0) << end.output;
  EXPECT_EQ(end.errors, "");
  // A run in progress has at most its pauses left, and the start of a process.
  EXPECT_LT(end.seconds, 5.0);
  std::vector<std::string> entries = board_.Entries();
  EXPECT_EQ(entries, (std::vector<std::string>{"Config.BBs", "EventCFG.Dat", "FileCFG.Dat",
                                               "MsgCFG.Dat", "TarvaCFG.Dat", "Varnolek.Ctl"}));
  std::string legacy = FileText(board_ / "Config.BBs");
  EXPECT_TRUE(legacy == old_products.legacy || legacy == new_products.legacy);
  std::string control = FileText(board_ / "Varnolek.Ctl");
  EXPECT_TRUE(control == old_products.control || control == new_products.control);
  // No run of the watch outlives it: nothing changes after the end.
  DirectoryState at_end = StateOf(board_.path());
  std::this_thread::sleep_for(std::chrono::seconds(2));
  EXPECT_EQ(UnexpectedChanges(at_end, StateOf(board_.path())), "");
}

INSTANTIATE_TEST_SUITE_P(Watch, StoppedWatch, testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The board's directory removed: the watch ends by the failure rule, path not found.
TEST_F(Watch, DirectoryRemovedEndsTheWatch) {
  Start(BoardNamed("Gone Board"));
  ASSERT_TRUE(WaitForRuns(1)) << watch_->Output();
  fs::remove_all(board_.path());
  RunResult end = watch_->Wait(5);
  EXPECT_EQ(end.exit_status, 3);
  EXPECT_TRUE(std::regex_search(
      end.output, std::regex(R"(Runtime error 003 at [0-9A-F]{4}:[0-9A-F]{4}\.\r\n$)")))
      << end.output;
  fs::create_directory(board_.path());
}

// On a terminal the watch writes the plain transcript, not the screen, and Ctrl-C
// typed there ends it with 0, the terminal's settings as they were: waiting, or in
// the middle of a run, which then ends as a break does.
struct TerminalCase {
  const char* name;
  std::string typed_after;
  double delay_seconds;
  bool breaks_a_run;
};

const TerminalCase kTerminalCases[] = {
    {"CtrlCWhileWaiting", "Writting : Config.Bbs", 0.8, false},
    {"CtrlCDuringARun", "Reading : MsgCFG.Dat", 0.1, true},
};

class WatchOnATerminal : public testing::TestWithParam<TerminalCase> {};

TEST_P(WatchOnATerminal, WritesPlainLinesAndEndsOnCtrlC) {
  const TerminalCase& c = GetParam();
  ScratchDir board;
  fixture::WriteBoard(board.path(), BoardNamed("Terminal Board"));
  PtyOptions options;
  options.arguments = {"--watch"};
  options.actions = {{c.typed_after, "\x03", 0, c.delay_seconds}};
  options.timeout_seconds = 20;

  PtyRun run = RunOnTerminal(board.path(), options);

  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.signal_number, 0);
  EXPECT_EQ(run.exit_status, 0) << run.raw;
  EXPECT_EQ(run.raw.find('\x1b'), std::string::npos) << run.raw;
  EXPECT_NE(run.raw.find(" watching: converting"), std::string::npos) << run.raw;
  EXPECT_EQ(SettingsDifference(run.before, run.after), "");
  if (c.breaks_a_run) {
    // The break is acted on after the next status line (the terminal ends each line
    // with CR LF).
    EXPECT_NE(run.raw.find("Reading : EventCFG.Dat\r\n^C\r"), std::string::npos) << run.raw;
    EXPECT_NE(run.raw.find(" the run ended with status 255"), std::string::npos) << run.raw;
    EXPECT_FALSE(board.Has("Config.BBs"));
  } else {
    EXPECT_TRUE(board.Has("Config.BBs"));
  }
}

INSTANTIATE_TEST_SUITE_P(Watch, WatchOnATerminal, testing::ValuesIn(kTerminalCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

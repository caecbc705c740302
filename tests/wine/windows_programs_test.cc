// SPDX-License-Identifier: MIT
// The Windows build of the programs, run under Wine beside the Linux build: on the
// same board, revertor.exe ends with the same status, writes the same products byte
// for byte and the same plain transcript; on a terminal it draws the same screen;
// revertor-inspect.exe lists the same fields.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "harness/account_board.h"
#include "harness/board_fixture.h"
#include "harness/directory_state.h"
#include "harness/pty_screen.h"
#include "harness/run_revertor.h"
#include "harness/run_texts.h"
#include "harness/scratch_dir.h"
#include "harness/trial_board.h"
#include "wine/wine_run.h"

namespace {

const std::filesystem::path kSampleBoard = REVERTOR_SAMPLE_DIR;

void CopySampleBoard(const ScratchDir& dir) {
  for (const char* input : {"TarvaCFG.Dat", "MsgCFG.Dat", "EventCFG.Dat", "FileCFG.Dat"})
    std::filesystem::copy_file(kSampleBoard / input, dir / input);
}

void MakeReadOnly(const std::filesystem::path& file) {
  ASSERT_EQ(chmod(file.c_str(), 0444), 0) << file;
}

// A board, laid out the same way in the directory of each build's run.
struct BoardCase {
  const char* name;
  std::function<void(const ScratchDir&)> lay_out;
  int exit_status;
  std::vector<std::string> written;  // the products the run leaves new or changed
};

const BoardCase kBoardCases[] = {
    {"ExampleSampleBoard", CopySampleBoard, 0, {"Config.BBs", "Varnolek.Ctl"}},
    {"FixtureEveryFieldBoard",
     [](const ScratchDir& dir) { fixture::WriteBoard(dir.path(), fixture::EveryFieldBoard()); },
     0,
     {"Config.BBs", "Varnolek.Ctl"}},
    {"TrialBoardOverEarlierProducts",
     [](const ScratchDir& dir) { trial::WriteBoard(dir.path()); },
     0,
     {"Config.BBs", "Varnolek.Ctl"}},
    {"EmptyInputs",
     [](const ScratchDir& dir) {
       for (const char* input : {"TarvaCFG.Dat", "MsgCFG.Dat", "EventCFG.Dat", "FileCFG.Dat"})
         dir.Write(input, "");
     },
     0,
     {"Config.BBs", "Varnolek.Ctl"}},
    {"NamesInOtherCase",
     [](const ScratchDir& dir) {
       fixture::WriteBoard(dir.path(), fixture::EveryFieldBoard());
       for (const char* input : {"TarvaCFG.Dat", "MsgCFG.Dat", "EventCFG.Dat", "FileCFG.Dat"}) {
         std::string lower = input;
         for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
         std::filesystem::rename(dir / input, dir / lower);
       }
     },
     0,
     {"Config.BBs", "Varnolek.Ctl"}},
    // The presence table: the two aborts and the two go-ons.
    {"NoInputAtAll", [](const ScratchDir&) {}, 0, {}},
    {"OnlyGeneralSettings", [](const ScratchDir& dir) { dir.Write("TarvaCFG.Dat", ""); }, 0, {}},
    {"NoEventsNorFileAreas",
     [](const ScratchDir& dir) {
       CopySampleBoard(dir);
       std::filesystem::remove(dir / "EventCFG.Dat");
       std::filesystem::remove(dir / "FileCFG.Dat");
     },
     0,
     {"Config.BBs"}},
    {"NoFileAreas",
     [](const ScratchDir& dir) {
       CopySampleBoard(dir);
       std::filesystem::remove(dir / "FileCFG.Dat");
     },
     0,
     {"Config.BBs"}},
    // Files the run may not open or replace.
    {"MessageAreasADirectory",
     [](const ScratchDir& dir) {
       dir.Write("TarvaCFG.Dat", "");
       std::filesystem::create_directory(dir / "MsgCFG.Dat");
     },
     5,
     {}},
    {"ReadOnlyGeneralSettings",
     [](const ScratchDir& dir) {
       CopySampleBoard(dir);
       MakeReadOnly(dir / "TarvaCFG.Dat");
     },
     5,
     {}},
    // Every reader runs and the control file is written; the old Config.BBs stays.
    {"ReadOnlyConfigBbs",
     [](const ScratchDir& dir) {
       CopySampleBoard(dir);
       dir.Write("Config.BBs", "the earlier run's record");
       MakeReadOnly(dir / "Config.BBs");
     },
     5,
     {"Varnolek.Ctl"}},
};

class WindowsBuild : public testing::TestWithParam<BoardCase> {};

TEST_P(WindowsBuild, EndsWritesAndReportsAsTheLinuxBuild) {
  const BoardCase& c = GetParam();
  ScratchDir linux_dir, windows_dir;
  c.lay_out(linux_dir);
  c.lay_out(windows_dir);
  DirectoryState before = StateOf(windows_dir.path());

  RunResult linux_run = RunRevertor(linux_dir.path());
  RunResult windows_run = RunUnderWine(kWindowsRevertor, windows_dir.path());

  EXPECT_EQ(linux_run.exit_status, c.exit_status) << linux_run.output;
  EXPECT_EQ(windows_run.exit_status, c.exit_status) << windows_run.output << windows_run.errors;
  EXPECT_EQ(windows_run.output, linux_run.output);
  // The reason of a stop on standard error, the same line on both hosts.
  EXPECT_EQ(windows_run.errors, linux_run.errors);
  EXPECT_EQ(ContentsOf(windows_dir.path()), ContentsOf(linux_dir.path()));
  EXPECT_EQ(UnexpectedChanges(before, StateOf(windows_dir.path()), c.written), "");
  // A product that was there before is replaced by a new file, not rewritten in
  // place: its old file is another one, which a reader that holds it still sees.
  DirectoryState after = StateOf(windows_dir.path());
  for (const std::string& product : c.written) {
    EXPECT_TRUE(windows_dir.Has(product)) << product << " was not written";
    if (before.contains(product) && after.contains(product)) {
      EXPECT_NE(after.at(product).inode, before.at(product).inode)
          << product << " was rewritten in place";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Boards, WindowsBuild, testing::ValuesIn(kBoardCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WindowsInspector, ListsTheSampleConfigBbsAsTheLinuxBuild) {
  ScratchDir dir;
  std::filesystem::copy_file(kSampleBoard / "expected" / "Config.BBs", dir / "Config.BBs");

  RunOptions arguments;
  arguments.arguments = {"Config.BBs"};
  RunResult linux_run = RunProgram(REVERTOR_INSPECT, dir.path(), arguments);
  RunResult windows_run = RunUnderWine(kWindowsInspect, dir.path(), {"Config.BBs"});

  ASSERT_EQ(linux_run.exit_status, 0) << linux_run.errors;
  EXPECT_EQ(windows_run.exit_status, 0) << windows_run.errors;
  EXPECT_FALSE(windows_run.output.empty());
  EXPECT_EQ(windows_run.output, linux_run.output);
}

// The answers to --version, -h and a wrong argument are the same bytes on both
// hosts, with the same status and the same line on standard error.
struct AnswerCase {
  const char* name;
  bool inspector;
  std::vector<std::string> arguments;
  int exit_status;
};

const AnswerCase kAnswerCases[] = {
    {"RevertorVersion", false, {"--version"}, 0},
    {"RevertorShortHelp", false, {"-h"}, 0},
    {"RevertorWrongArgument", false, {"board"}, 64},
    {"InspectorVersion", true, {"--version"}, 0},
    {"InspectorShortHelp", true, {"-h"}, 0},
    // The inspector's options as getopt_long reads them, with its own messages.
    {"InspectorVersionShortened", true, {"--vers"}, 0},
    {"InspectorUnknownOption", true, {"--verbose"}, 64},
    {"InspectorUnknownShortOption", true, {"-x"}, 64},
    {"InspectorArgumentToAnOptionThatTakesNone", true, {"--json=yes"}, 64},
    {"InspectorLossesOfADirectoryGivenTwice", true, {"--lo=a", "b"}, 64},
};

class WindowsAnswers : public testing::TestWithParam<AnswerCase> {};

TEST_P(WindowsAnswers, AreThoseOfTheLinuxBuild) {
  const AnswerCase& c = GetParam();
  ScratchDir dir;
  RunOptions options;
  options.arguments = c.arguments;
  RunResult linux_run = c.inspector ? RunProgram(REVERTOR_INSPECT, dir.path(), options)
                                    : RunRevertor(dir.path(), options);
  RunResult windows_run =
      RunUnderWine(c.inspector ? kWindowsInspect : kWindowsRevertor, dir.path(), c.arguments);

  EXPECT_EQ(linux_run.exit_status, c.exit_status);
  EXPECT_EQ(windows_run.exit_status, c.exit_status);
  EXPECT_FALSE(windows_run.output.empty() && windows_run.errors.empty());
  EXPECT_EQ(windows_run.output, linux_run.output);
  EXPECT_EQ(windows_run.errors, linux_run.errors);
  EXPECT_TRUE(dir.Entries().empty());
}

INSTANTIATE_TEST_SUITE_P(Options, WindowsAnswers, testing::ValuesIn(kAnswerCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The ZIP's example script, run by cmd in a board folder, with the revertor.exe
// beside it: it ends with revertor's status, as "if errorlevel" finds it, or with 2
// of its own where there is no board.
struct ScriptCase {
  const char* name;
  std::function<void(const ScratchDir&)> lay_out;
  int exit_status;
  bool converted;  // the folder then holds the products of the sample board
};

const ScriptCase kScriptCases[] = {
    {"SampleBoard", CopySampleBoard, 0, true},
    {"NoBoard", [](const ScratchDir&) {}, 2, false},
    {"ReadOnlyGeneralSettings",
     [](const ScratchDir& dir) {
       CopySampleBoard(dir);
       MakeReadOnly(dir / "TarvaCFG.Dat");
     },
     5, false},
};

class WindowsScript : public testing::TestWithParam<ScriptCase> {};

TEST_P(WindowsScript, EndsWithTheStatusOfTheRun) {
  const ScriptCase& c = GetParam();
  ScratchDir programs, board, elsewhere;
  std::filesystem::copy_file(kWindowsRevertor, programs / "revertor.exe");
  std::filesystem::copy_file(REVERTOR_WINDOWS_SCRIPT, programs / "convert-board.bat");
  c.lay_out(board);
  RunOptions options;
  options.wrapper = {"wine"};
  options.environment = kWineEnvironment;
  options.arguments = {"/c", WindowsPathOf(programs / "convert-board.bat"),
                       WindowsPathOf(board.path())};
  RunResult run = RunProgram("cmd", elsewhere.path(), options);

  EXPECT_EQ(run.exit_status, c.exit_status) << run.output << run.errors;
  EXPECT_EQ(board.Has("Config.BBs"), c.converted);
  if (c.converted) {
    EXPECT_EQ(board.Read("Config.BBs"), ContentOf(kSampleBoard / "expected" / "Config.BBs"));
    EXPECT_EQ(board.Read("Varnolek.Ctl"), ContentOf(kSampleBoard / "expected" / "Varnolek.Ctl"));
  }
  EXPECT_TRUE(elsewhere.Entries().empty());
}

INSTANTIATE_TEST_SUITE_P(Script, WindowsScript, testing::ValuesIn(kScriptCases),
                         [](const auto& info) { return std::string(info.param.name); });

PtyOptions WineOnTerminal() {
  PtyOptions options;
  options.command = {"wine", kWindowsRevertor.string()};
  options.environment = kWineEnvironment;
  return options;
}

// The console of the Windows build draws with the same sequences; Wine passes them
// on to the terminal it runs on.
TEST(WindowsScreen, ShowsTheBannerEachStatusOnRow24AndEndsOnRow25) {
  ScratchDir dir;
  CopySampleBoard(dir);
  PtyRun run = RunOnTerminal(dir.path(), WineOnTerminal());

  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 0);
  TerminalScreen screen(run.raw);
  EXPECT_EQ(screen.Row(20), RowWith(2, kBannerText));
  EXPECT_EQ(screen.Row(21), RowWith(12, kCreditText));
  EXPECT_EQ(screen.Row(24), RowWith(1, ""));
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 25);
  // Wine's console draws each change of its own: a cleared row is shown blank for a
  // moment before the text comes. Each status follows the one before it whole, with
  // nothing left of a longer one.
  std::vector<std::string> shown;
  for (const std::string& state : RowHistory(run.raw, 24))
    if (state != RowWith(1, "")) shown.push_back(state);
  std::vector<std::string> expected;
  for (const std::string& status : {kReadingGeneral, kReadingMessages, kReadingEvents,
                                    kReadingFileAreas, kWritingControlFile, kWritingConfig})
    expected.push_back(RowWith(2, status));
  EXPECT_EQ(shown, expected);
  // Bright white; Wine's console shows black, its own default, as the terminal's.
  EXPECT_EQ(screen.CellAt(2, 20).foreground.index, 15);
  EXPECT_EQ(SettingsDifference(run.before, run.after), "");
}

}  // namespace

namespace {

// Where a break comes and what row 24 shows when it is acted on.
struct BreakCase {
  const char* name;
  std::vector<std::string> inputs;
  std::string typed_after;  // Ctrl-C is typed once the output holds this
  std::string row24;
  std::vector<std::string> entries_after;
};

const BreakCase kBreakCases[] = {
    // In the pause after a step: acted on after the next status line.
    {"DuringAStepPause",
     {"TarvaCFG.Dat", "MsgCFG.Dat"},
     kReadingGeneral,
     RowWith(2, kReadingMessages + "^C"),
     {"MsgCFG.Dat", "TarvaCFG.Dat"}},
    // In the pause of an abort: acted on as the console is closed. Wine leaves the
    // terminal's echo on, and as nothing redraws the row after the key, the
    // terminal's own "^C" stays there before the run's.
    {"DuringTheAbortPause", {}, kMissingGeneral, RowWith(2, kMissingGeneral + "^C^C"), {}},
    // After the legacy record is written: acted on after the row is cleared.
    {"DuringTheLastPause",
     {"TarvaCFG.Dat", "MsgCFG.Dat"},
     kWritingConfig,
     RowWith(1, "^C"),
     {"Config.BBs", "MsgCFG.Dat", "TarvaCFG.Dat"}},
};

class WindowsBreak : public testing::TestWithParam<BreakCase> {};

// Wine turns Ctrl-C typed on its terminal into the console's control event.
TEST_P(WindowsBreak, ShowsCtrlCAfterTheLastTextAndEndsWith255) {
  const BreakCase& c = GetParam();
  ScratchDir dir;
  for (const std::string& input : c.inputs) dir.Write(input, "");
  PtyOptions options = WineOnTerminal();
  options.actions = {{c.typed_after, "\x03", 0, 0.1}};

  PtyRun run = RunOnTerminal(dir.path(), options);

  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.signal_number, 0);
  EXPECT_EQ(run.exit_status, 255);
  EXPECT_EQ(run.raw.find("Runtime error"), std::string::npos);
  TerminalScreen screen(run.raw);
  EXPECT_EQ(screen.Row(24), c.row24);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 25);
  EXPECT_EQ(dir.Entries(), c.entries_after);
  EXPECT_EQ(SettingsDifference(run.before, run.after), "");
}

INSTANTIATE_TEST_SUITE_P(Breaks, WindowsBreak, testing::ValuesIn(kBreakCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// A console window smaller than the layout in either of its sizes gets the plain
// transcript, one line per text, as on every host.
struct WindowSize {
  const char* name;
  int columns;
  int rows;
};

class WindowsSmallWindow : public testing::TestWithParam<WindowSize> {};

TEST_P(WindowsSmallWindow, GetsThePlainTranscript) {
  const WindowSize& size = GetParam();
  ScratchDir dir;
  CopySampleBoard(dir);
  PtyOptions options = WineOnTerminal();
  options.columns = size.columns;
  options.rows = size.rows;

  PtyRun run = RunOnTerminal(dir.path(), options);

  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 0);
  TerminalScreen screen(run.raw, size.columns, size.rows);
  const std::vector<std::string> lines = {kBannerText,         kCreditText,    kReadingGeneral,
                                          kReadingMessages,    kReadingEvents, kReadingFileAreas,
                                          kWritingControlFile, kWritingConfig};
  for (std::size_t at = 0; at < lines.size(); ++at)
    EXPECT_EQ(screen.Row(static_cast<int>(at) + 1), RowWith(1, lines[at], size.columns));
}

const WindowSize kSmallWindows[] = {
    {"NarrowerAndLower", 70, 20},
    {"OneRowShort", 80, 24},
    {"OneColumnShort", 79, 25},
};

INSTANTIATE_TEST_SUITE_P(Sizes, WindowsSmallWindow, testing::ValuesIn(kSmallWindows),
                         [](const auto& info) { return std::string(info.param.name); });

// The console's modes (the keyboard's echo among them) and its colours, as the
// next program on the console finds them: console_around_run reads them before
// and after revertor.exe runs on the console, into a report in the board folder.
struct ConsoleCase {
  const char* name;
  std::vector<std::string> inputs;
  std::vector<PtyAction> actions;
  int exit_status;
};

const ConsoleCase kConsoleCases[] = {
    {"AfterAFinishedRun", {"TarvaCFG.Dat", "MsgCFG.Dat"}, {}, 0},
    {"AfterCtrlC", {"TarvaCFG.Dat", "MsgCFG.Dat"}, {{kReadingGeneral, "\x03", 0, 0.1}}, 255},
    {"AfterAnAbort", {}, {}, 0},
};

class WindowsConsoleGivenBack : public testing::TestWithParam<ConsoleCase> {};

TEST_P(WindowsConsoleGivenBack, ModesAndColoursAreAsBefore) {
  const ConsoleCase& c = GetParam();
  ScratchDir dir;
  for (const std::string& input : c.inputs) dir.Write(input, "");
  PtyOptions options;
  options.command = {"wine", (kWindowsHelpers / "console_around_run.exe").string(),
                     WindowsPathOf(dir / "console.txt"), WindowsPathOf(kWindowsRevertor)};
  options.environment = kWineEnvironment;
  options.actions = c.actions;

  PtyRun run = RunOnTerminal(dir.path(), options);

  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, c.exit_status);
  std::vector<std::uint8_t> bytes = dir.Read("console.txt");
  std::vector<std::string> report = LinesOf(std::string(bytes.begin(), bytes.end()));
  ASSERT_EQ(report.size(), 3u) << std::string(bytes.begin(), bytes.end());
  EXPECT_EQ(report[2], "status=" + std::to_string(c.exit_status));
  ASSERT_TRUE(report[0].starts_with("before ")) << report[0];
  ASSERT_TRUE(report[1].starts_with("after ")) << report[1];
  EXPECT_EQ(report[1].substr(6), report[0].substr(7));
  EXPECT_EQ(report[0].find("none:"), std::string::npos) << "no console: " << report[0];
}

INSTANTIATE_TEST_SUITE_P(Runs, WindowsConsoleGivenBack, testing::ValuesIn(kConsoleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// On a console whose own colours are black on white (`color F0`), every cell of the
// window's 80 x 25 has the text's black background when the run ends, the cells it
// cleared among them; with NO_COLOR set the run sets no colour and every cell keeps
// the console's own white. Either way the console's colours are given back.
struct ConsoleColoursCase {
  const char* name;
  std::vector<std::string> environment;
  std::string cells;
};

const ConsoleColoursCase kConsoleColoursCases[] = {
    {"BlackOnWhite", {}, "cells bg0=2000"},
    {"BlackOnWhiteNoColor", {"NO_COLOR=1"}, "cells bgF=2000"},
};

class WindowsConsoleColours : public testing::TestWithParam<ConsoleColoursCase> {};

TEST_P(WindowsConsoleColours, EveryCellHasTheTextsBackground) {
  const ConsoleColoursCase& c = GetParam();
  ScratchDir dir;
  CopySampleBoard(dir);
  PtyOptions options;
  options.command = {"wine", (kWindowsHelpers / "console_around_run.exe").string(),
                     WindowsPathOf(dir / "console.txt"), WindowsPathOf(kWindowsRevertor), "F0"};
  options.environment = kWineEnvironment;
  options.environment.insert(options.environment.end(), c.environment.begin(), c.environment.end());

  PtyRun run = RunOnTerminal(dir.path(), options);

  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 0);
  std::vector<std::uint8_t> bytes = dir.Read("console.txt");
  std::vector<std::string> report = LinesOf(std::string(bytes.begin(), bytes.end()));
  ASSERT_EQ(report.size(), 4u) << std::string(bytes.begin(), bytes.end());
  EXPECT_EQ(report[0].substr(report[0].find("colours=")), "colours=f0");
  EXPECT_EQ(report[1].substr(6), report[0].substr(7)) << "the console's state not given back";
  EXPECT_EQ(report[3], c.cells);
}

INSTANTIATE_TEST_SUITE_P(Runs, WindowsConsoleColours, testing::ValuesIn(kConsoleColoursCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

// The console takes nothing from the heap while it draws (the run's heap is full of
// file area records then), on a screen and in the plain transcript alike:
// console_heap draws a status screen and ends with the number of blocks it took.
const std::string kConsoleHeapBanner = "the banner of the run, drawn on row twenty";
const std::string kConsoleHeapStatus = "a status line that replaces the one before it";
const std::string kConsoleHeapLong(600, 'x');

TEST(WindowsConsole, DrawsTheScreenWithoutTheHeap) {
  ScratchDir dir;
  PtyOptions options;
  options.command = {"wine", (kWindowsHelpers / "console_heap.exe").string()};
  options.environment = kWineEnvironment;

  PtyRun run = RunOnTerminal(dir.path(), options);

  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 0) << run.raw;
  TerminalScreen screen(run.raw);
  EXPECT_EQ(screen.Row(1), kConsoleHeapLong.substr(0, 80));
  EXPECT_EQ(screen.Row(20), RowWith(2, kConsoleHeapBanner));
  EXPECT_EQ(screen.Row(24), RowWith(2, kConsoleHeapStatus));
  EXPECT_EQ(screen.CellAt(2, 20).foreground.index, 15);
  EXPECT_EQ(screen.CursorRow(), 25);
}

TEST(WindowsConsole, WritesThePlainTranscriptWithoutTheHeap) {
  ScratchDir dir;
  RunResult run = RunUnderWine(kWindowsHelpers / "console_heap.exe", dir.path());
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_EQ(run.output,
            kConsoleHeapLong + "\n" + kConsoleHeapBanner + "\n" + kConsoleHeapStatus + "\n");
}

}  // namespace

// SPDX-License-Identifier: MIT
// The run on a real terminal: the binary on a pseudo-terminal of 80 x 25, its output
// shown by a terminal emulator, and the screen read back cell by cell.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "harness/directory_state.h"
#include "harness/pty_screen.h"
#include "harness/refused_allocation.h"
#include "harness/run_texts.h"
#include "harness/scratch_dir.h"

namespace {

const std::vector<std::string> kAllInputs = {"TarvaCFG.Dat", "MsgCFG.Dat", "EventCFG.Dat",
                                             "FileCFG.Dat"};

constexpr int kLayoutColumnCount = 80;
constexpr int kLayoutRowCount = 25;

std::string Blank() { return RowWith(1, ""); }

// Every row of the screen but the banner's, the credit's and those listed.
void ExpectOtherRowsBlank(const TerminalScreen& screen, std::vector<int> also_used = {}) {
  also_used.insert(also_used.end(), {20, 21});
  for (int row = 1; row <= screen.rows(); ++row) {
    if (std::find(also_used.begin(), also_used.end(), row) != also_used.end()) continue;
    EXPECT_EQ(screen.Row(row), Blank()) << "row " << row;
  }
}

void ExpectBannerAndCredit(const TerminalScreen& screen) {
  EXPECT_EQ(screen.Row(20), RowWith(2, kBannerText));
  EXPECT_EQ(screen.Row(21), RowWith(12, kCreditText));
}

void ExpectBrightWhiteOnBlack(const TerminalScreen& screen, int row, int first, int last) {
  for (int column = first; column <= last; ++column) {
    Cell cell = screen.CellAt(column, row);
    SCOPED_TRACE("column " + std::to_string(column) + ", row " + std::to_string(row));
    EXPECT_EQ(cell.foreground.index, 15);
    EXPECT_EQ(cell.background.index, 0);
    EXPECT_EQ(cell.foreground.red + cell.foreground.green + cell.foreground.blue, 3 * 255)
        << "bright white is shown as white, not grey";
    EXPECT_EQ(cell.background.red + cell.background.green + cell.background.blue, 0);
  }
}

std::vector<std::string> StatusRows(const std::vector<std::string>& texts) {
  std::vector<std::string> rows = {Blank()};
  for (const std::string& text : texts) rows.push_back(RowWith(2, text));
  return rows;
}

// The parameters of every colour or attribute sequence (SGR) in the output, in order.
std::vector<std::string> AttributeSequences(const std::string& raw) {
  std::vector<std::string> found;
  std::regex sgr("\x1b\\[([0-9;]*)m");
  for (auto it = std::sregex_iterator(raw.begin(), raw.end(), sgr); it != std::sregex_iterator();
       ++it)
    found.push_back((*it)[1].str());
  return found;
}

TEST(RunScreen, FinishedRunShowsEachStepOnRow24AndEndsBelowIt) {
  ScratchDir dir;
  for (const std::string& input : kAllInputs) dir.Write(input, "");

  PtyRun run = RunOnTerminal(dir.path());

  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 0);
  // Each text replaces the one before it, with nothing left over of a longer one.
  EXPECT_EQ(RowHistory(run.raw, 24),
            StatusRows({kReadingGeneral, kReadingMessages, kReadingEvents, kReadingFileAreas,
                        kWritingControlFile, kWritingConfig, ""}));
  // Column 1 of row 24 stays blank until the last call clears the whole row.
  for (const std::string& state : RowHistory(run.raw, 24)) EXPECT_EQ(state[0], ' ') << state;

  TerminalScreen screen(run.raw);
  ExpectBannerAndCredit(screen);
  ExpectOtherRowsBlank(screen);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 25);
  ExpectBrightWhiteOnBlack(screen, 20, 2, 1 + static_cast<int>(kBannerText.size()));
  ExpectBrightWhiteOnBlack(screen, 21, 12, 11 + static_cast<int>(kCreditText.size()));
  // The cleared status row takes the colours current when it was cleared.
  ExpectBrightWhiteOnBlack(screen, 24, 1, 80);
  EXPECT_EQ(NotGivenBack(run), "");
  // The console's black for the clear, bright white on black for the text, set once
  // more at the end, then reset as the terminal is given back.
  EXPECT_EQ(AttributeSequences(run.raw),
            (std::vector<std::string>{"40", "97", "40", "97", "40", "0"}));
}

// Standard input that is no terminal (</dev/null) while the output is one: the run
// still draws its screen and, at the end, resets the colours it set.
TEST(RunScreen, InputFromNullDeviceStillResetsTheColoursAtTheEnd) {
  ScratchDir dir;
  for (const std::string& input : kAllInputs) dir.Write(input, "");
  PtyOptions options;
  options.wrapper = {"sh", "-c", "exec \"$0\" </dev/null"};

  PtyRun run = RunOnTerminal(dir.path(), options);

  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(NotGivenBack(run), "");
  std::vector<std::string> attributes = AttributeSequences(run.raw);
  ASSERT_FALSE(attributes.empty()) << "no colours were set";
  EXPECT_EQ(attributes.back(), "0");
}

// The clear comes before the text's colours are set, on the black of the console
// the screen comes from, with the terminal's own foreground; the run never switches
// to another screen.
TEST(RunScreen, ClearsOnTheConsolesBlackThenDrawsBrightWhiteOnBlack) {
  ScratchDir dir;
  PtyRun run = RunOnTerminal(dir.path());

  // One write: the black, then the clear.
  EXPECT_TRUE(run.raw.starts_with("\x1b[40m\x1b[H\x1b[2J")) << run.raw.substr(0, 20);
  EXPECT_LT(run.raw.find("\x1b[2J"), run.raw.find("\x1b[97m")) << "a colour set before the clear";
  // SGR 97, not bold 37, which many terminals show as grey; an abort sets the colours
  // only once and resets them as it gives the terminal back.
  EXPECT_EQ(AttributeSequences(run.raw), (std::vector<std::string>{"40", "97", "40", "0"}));
  EXPECT_EQ(run.raw.find("\x1b[?"), std::string::npos) << "a private mode, such as a screen switch";

  TerminalScreen screen(run.raw);
  Cell corner = screen.CellAt(1, 1);
  EXPECT_TRUE(corner.foreground.is_default);
  EXPECT_EQ(corner.background.index, 0);
}

// While the screen is drawn, every cell of the 80 x 25 has the text's background:
// after the banner, after each status line and at the end. A terminal that erases in
// its own colours (TERM=screen) gets the blanks written; with NO_COLOR set to a
// non-empty value the run sends no colour at all and the screen is the terminal's
// own colours throughout, in the same layout.
struct OneScreenCase {
  const char* name;
  const char* term;
  std::vector<std::string> environment;
  bool erases_in_own_colours;  // what the terminal of that TERM does
  bool coloured;
};

const OneScreenCase kOneScreenCases[] = {
    {"ErasingInCurrentColours", "xterm-256color", {}, false, true},
    {"ErasingInOwnColours", "screen", {}, true, true},
    {"NoColor", "xterm-256color", {"NO_COLOR=1"}, false, false},
    {"NoColorErasingInOwnColours", "screen", {"NO_COLOR=yes"}, true, false},
    {"EmptyNoColorKeepsTheColours", "xterm-256color", {"NO_COLOR="}, false, true},
};

class OneScreen : public testing::TestWithParam<OneScreenCase> {};

// Every cell of `screen` with the background wanted; the first one that is not, named.
std::string CellsOffBackground(const TerminalScreen& screen, bool coloured) {
  for (int row = 1; row <= kLayoutRowCount; ++row)
    for (int column = 1; column <= kLayoutColumnCount; ++column) {
      CellColour background = screen.CellAt(column, row).background;
      bool black = background.index == 0 && !background.is_default &&
                   background.red + background.green + background.blue == 0;
      if (coloured ? !black : !background.is_default)
        return "column " + std::to_string(column) + ", row " + std::to_string(row);
    }
  return "";
}

TEST_P(OneScreen, EveryCellHasTheTextsBackground) {
  const OneScreenCase& c = GetParam();
  ScratchDir dir;
  for (const std::string& input : kAllInputs) dir.Write(input, "");
  PtyOptions options;
  options.term = c.term;
  options.environment = c.environment;

  PtyRun run = RunOnTerminal(dir.path(), options);

  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 0);
  std::string shown = c.erases_in_own_colours ? AsErasingInOwnColours(run.raw) : run.raw;
  // The moments: the banner and its credit shown, then each status line.
  std::size_t from = 0;
  for (const std::string& text : {kCreditText, kReadingGeneral, kReadingMessages, kReadingEvents,
                                  kReadingFileAreas, kWritingControlFile, kWritingConfig}) {
    std::size_t at = shown.find(text, from);
    ASSERT_NE(at, std::string::npos) << text;
    from = at + text.size();
    EXPECT_EQ(CellsOffBackground(TerminalScreen(shown.substr(0, from)), c.coloured), "")
        << "after " << text;
  }
  TerminalScreen screen(shown);
  EXPECT_EQ(CellsOffBackground(screen, c.coloured), "") << "at the end";

  // The layout is the same with colours and without.
  ExpectBannerAndCredit(screen);
  ExpectOtherRowsBlank(screen);
  // Blanks written in place of an erase show the row blank for a moment, within the
  // status line's one write; only the texts are compared.
  std::vector<std::string> history = RowHistory(shown, 24);
  std::erase_if(history, [](const std::string& state) { return state == Blank(); });
  std::vector<std::string> texts =
      StatusRows({kReadingGeneral, kReadingMessages, kReadingEvents, kReadingFileAreas,
                  kWritingControlFile, kWritingConfig});
  texts.erase(texts.begin());
  EXPECT_EQ(history, texts);
  EXPECT_EQ(screen.Row(24), Blank());
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 25);
  if (c.coloured) {
    ExpectBrightWhiteOnBlack(screen, 20, 2, 1 + static_cast<int>(kBannerText.size()));
    ExpectBrightWhiteOnBlack(screen, 24, 1, 80);
  } else {
    EXPECT_EQ(AttributeSequences(run.raw), std::vector<std::string>{}) << "a colour was sent";
    EXPECT_TRUE(screen.CellAt(2, 20).foreground.is_default);
  }
  EXPECT_EQ(NotGivenBack(run), "");
}

INSTANTIATE_TEST_SUITE_P(RunScreen, OneScreen, testing::ValuesIn(kOneScreenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An abort leaves its message on row 24 and the cursor just after it.
struct AbortCase {
  const char* name;
  std::vector<std::string> inputs;
  std::vector<std::string> status_lines;
};

const AbortCase kAbortCases[] = {
    {"NoInputAtAll", {}, {kMissingGeneral}},
    {"OnlyGeneralSettings", {"TarvaCFG.Dat"}, {kReadingGeneral, kMissingMessages}},
};

class AbortScreen : public testing::TestWithParam<AbortCase> {};

TEST_P(AbortScreen, LeavesTheMessageAndTheCursorAfterIt) {
  const AbortCase& c = GetParam();
  ScratchDir dir;
  for (const std::string& input : c.inputs) dir.Write(input, "");

  PtyRun run = RunOnTerminal(dir.path());

  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(RowHistory(run.raw, 24), StatusRows(c.status_lines));
  TerminalScreen screen(run.raw);
  ExpectBannerAndCredit(screen);
  ExpectOtherRowsBlank(screen, {24});
  EXPECT_EQ(screen.CursorColumn(), 2 + static_cast<int>(c.status_lines.back().size()));
  EXPECT_EQ(screen.CursorRow(), 24);
  ExpectBrightWhiteOnBlack(screen, 24, 2, 1 + static_cast<int>(c.status_lines.back().size()));
  EXPECT_EQ(NotGivenBack(run), "");
}

INSTANTIATE_TEST_SUITE_P(RunScreen, AbortScreen, testing::ValuesIn(kAbortCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Both optional files missing: each message stands for its 750 ms and the 250 ms
// pause after it.
TEST(RunScreen, EachMissingOptionalFileIsShownForASecond) {
  ScratchDir dir;
  dir.Write("TarvaCFG.Dat", "");
  dir.Write("MsgCFG.Dat", "");

  PtyRun run = RunOnTerminal(dir.path());

  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(RowHistory(run.raw, 24), StatusRows({kReadingGeneral, kReadingMessages, kMissingEvents,
                                                 kMissingFileAreas, kWritingConfig, ""}));
  double events = run.SecondsUntil(kMissingEvents);
  double file_areas = run.SecondsUntil(kMissingFileAreas);
  double config = run.SecondsUntil(kWritingConfig);
  ASSERT_GT(events, 0);
  EXPECT_GE(file_areas - events, 0.99);
  EXPECT_GE(config - file_areas, 0.99);
}

// A failure puts the numbered message at the cursor, directly after the last text,
// in the colours on the screen there, and leaves the cursor at the next row's start.
TEST(RunScreen, FailureMessageFollowsTheLastStatusText) {
  ScratchDir dir;
  dir.Write("TarvaCFG.Dat", "");
  dir.Write("MsgCFG.Dat", "");
  dir.Write("Config.Bbs", "old legacy record\r\n");
  std::filesystem::permissions(dir / "Config.Bbs", std::filesystem::perms(0444));

  PtyRun run = RunOnTerminal(dir.path());

  EXPECT_EQ(run.exit_status, 5);
  TerminalScreen screen(run.raw);
  ExpectBannerAndCredit(screen);
  ExpectOtherRowsBlank(screen, {24});
  std::string row = screen.Row(24);
  EXPECT_TRUE(std::regex_match(
      row, std::regex(" " + Literally(kWritingConfig) + RuntimeErrorPattern(5) + " *")))
      << row;
  ExpectBrightWhiteOnBlack(screen, 24, 2, 1 + static_cast<int>(kWritingConfig.size()) + 31);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 25);
  EXPECT_EQ(NotGivenBack(run), "");
}

// The first buffer request refused: the last text written was the credit text.
TEST(RunScreen, MemoryFailureMessageFollowsTheCreditText) {
  ScratchDir dir;
  PtyOptions options;
  options.environment = RefusingMalloc(2084);

  PtyRun run = RunOnTerminal(dir.path(), options);

  EXPECT_EQ(run.exit_status, 203);
  TerminalScreen screen(run.raw);
  EXPECT_EQ(screen.Row(20), RowWith(2, kBannerText));
  std::string row = screen.Row(21);
  EXPECT_TRUE(std::regex_match(
      row, std::regex(" {11}" + Literally(kCreditText) + RuntimeErrorPattern(203) + " *")))
      << row;
  ExpectOtherRowsBlank(screen);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 22);
  EXPECT_EQ(NotGivenBack(run), "");
}

// While the run owns the terminal, typed keys are not echoed onto the layout, nor is
// Enter on a terminal that echoes it even without echo (echonl), and the terminal's
// own echo of ^C is off; canonical mode, signals and output processing stay. Keys
// typed ahead reach the shell after the run.
struct EchoCase {
  const char* name;
  tcflag_t local_flags;  // set on the terminal before the run
};

const EchoCase kEchoCases[] = {{"DefaultSettings", 0}, {"EchoNl", ECHONL}};

class TypedKeys : public testing::TestWithParam<EchoCase> {};

TEST_P(TypedKeys, AreNotEchoedAndReachTheShellAfterTheRun) {
  ScratchDir dir;
  for (const std::string& input : kAllInputs) dir.Write(input, "");
  PtyOptions options;
  options.local_flags = GetParam().local_flags;
  options.actions = {{kReadingGeneral, "typed ahead\n", 0}};

  PtyRun run = RunOnTerminal(dir.path(), options);

  EXPECT_EQ(run.exit_status, 0);
  ASSERT_EQ(run.before.c_lflag & GetParam().local_flags, GetParam().local_flags);
  EXPECT_EQ(run.raw.find("typed"), std::string::npos) << "typed keys echoed onto the layout";
  EXPECT_EQ(run.raw.find('\n'), std::string::npos) << "Enter echoed onto the layout";
  EXPECT_EQ(run.pending_input, "typed ahead\n");
  termios quiet = run.before;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
  EXPECT_EQ(SettingsDifference(quiet, run.during), "");
  EXPECT_NE(run.during.c_lflag & ICANON, 0u);
  EXPECT_NE(run.during.c_lflag & ISIG, 0u);
  EXPECT_NE(run.during.c_oflag & OPOST, 0u);
  EXPECT_EQ(NotGivenBack(run), "");
}

INSTANTIATE_TEST_SUITE_P(RunScreen, TypedKeys, testing::ValuesIn(kEchoCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A terminal that reports no size is taken as 80 x 25.
TEST(RunScreen, TerminalWithoutASizeIsTakenAs80By25) {
  ScratchDir dir;
  PtyOptions options;
  options.columns = 0;
  options.rows = 0;

  PtyRun run = RunOnTerminal(dir.path(), options);

  EXPECT_EQ(run.exit_status, 0);
  TerminalScreen screen(run.raw);
  ExpectBannerAndCredit(screen);
  EXPECT_EQ(screen.Row(24), RowWith(2, kMissingGeneral));
}

// With TERM dumb, or unset, there is no screen to draw, nor in a window smaller than
// the 80 x 25 of the layout when the run starts, even if it is made large enough
// later: the plain transcript, no escape sequence, and the terminal's settings are
// left alone.
struct PlainCase {
  const char* name;
  const char* term;
  int columns;
  int rows;
  bool made_large = false;  // given 80 x 25 once the banner is shown
};

const PlainCase kPlainCases[] = {
    {"Dumb", "dumb", 80, 25},
    {"Unset", "", 80, 25},
    {"SmallWindow", "xterm-256color", 40, 10},
    {"OneRowShort", "xterm-256color", 80, 24},
    {"OneColumnShort", "xterm-256color", 79, 25},
    {"SmallWindowMadeLarge", "xterm-256color", 40, 10, true},
};

class PlainTerminal : public testing::TestWithParam<PlainCase> {};

TEST_P(PlainTerminal, GetsThePlainTranscript) {
  const PlainCase& c = GetParam();
  ScratchDir dir;
  dir.Write("TarvaCFG.Dat", "");
  PtyOptions options;
  options.term = c.term;
  options.columns = c.columns;
  options.rows = c.rows;
  if (c.made_large) options.actions = {{kBannerText, "", 0, 0, 80, 25}};

  PtyRun run = RunOnTerminal(dir.path(), options);

  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(run.action_seconds.size(), options.actions.size()) << "resized after the run ended";
  EXPECT_EQ(run.raw, kBannerText + "\r\n" + kCreditText + "\r\n" + kReadingGeneral + "\r\n" +
                         kMissingMessages + "\r\n");
  EXPECT_EQ(SettingsDifference(run.before, run.during), "");
  EXPECT_EQ(NotGivenBack(run), "");
}

INSTANTIATE_TEST_SUITE_P(RunScreen, PlainTerminal, testing::ValuesIn(kPlainCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

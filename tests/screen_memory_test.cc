// SPDX-License-Identifier: MIT
// The remembered screen drawn again: a run's console steps are shown on one emulated
// terminal, and the redraw, sent to a second one that the shell has scribbled over,
// must give the same screen cell for cell, colours and cursor included.
#include "host/posix/screen_memory.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "harness/pty_screen.h"
#include "harness/run_texts.h"

namespace {

// One console step, as the console sends it and as it tells the screen memory.
struct Step {
  enum Kind { kClear, kGoTo, kClearToEnd, kText, kForeground, kBackground } kind;
  // One-based, like the row: Shown puts both into the escape sequence unchanged.
  int column = 0;  // or the SGR parameter
  int row = 0;
  std::string text;
};

Step Clear() { return {Step::kClear, 0, 0, ""}; }
Step GoTo(int column, int row) { return {Step::kGoTo, column, row, ""}; }
Step ClearToEnd() { return {Step::kClearToEnd, 0, 0, ""}; }
Step Text(const std::string& text) { return {Step::kText, 0, 0, text}; }
Step Foreground(int parameter) { return {Step::kForeground, parameter, 0, ""}; }
Step Background(int parameter) { return {Step::kBackground, parameter, 0, ""}; }

// WriteAt's three steps.
std::vector<Step> At(int column, int row, const std::string& text) {
  // The erase starts at the cursor, so it has to follow the move; coming before the text, it
  // removes the tail of a longer text written there earlier.
  return {GoTo(column, row), ClearToEnd(), Text(text)};
}

std::string Position(int column, int row) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

// What the console sends for each step, and where a terminal that erases in its own
// colours has the cursor and the background, for the blanks it sends in place of the
// erases there.
struct Console {
  bool erases_in_current_colours = true;
  int column = 0;
  int row = 0;
  int background = 0;

  std::string Shown(const Step& step) {
    bool blanks = !erases_in_current_colours && background != 0;
    switch (step.kind) {
      case Step::kClear: {
        RememberClear();
        column = row = 1;
        std::string sent = "\x1b[H\x1b[2J";
        if (blanks) {
          for (int at = 1; at <= 25; ++at) sent += Position(1, at) + std::string(80, ' ');
          sent += "\x1b[H";
        }
        return sent;
      }
      case Step::kGoTo:
        RememberGoTo(step.column, step.row);
        column = step.column;
        row = step.row;
        return Position(step.column, step.row);
      case Step::kClearToEnd:
        RememberClearToEndOfRow();
        if (!blanks) return "\x1b[K";
        return std::string(static_cast<std::size_t>(81 - column), ' ') + Position(column, row);
      case Step::kText:
        RememberText(step.text);
        column += static_cast<int>(step.text.size());
        return step.text;
      case Step::kForeground:
        RememberForeground(step.column);
        return "\x1b[" + std::to_string(step.column) + "m";
      case Step::kBackground:
        RememberBackground(step.column);
        background = step.column;
        return "\x1b[" + std::to_string(step.column) + "m";
    }
    return "";
  }
};

// The console's black comes before the clear, the text's colours after it.
std::vector<Step> Start() {
  std::vector<Step> steps = {Background(40), Clear(), Foreground(97), Background(40)};
  for (const Step& step : At(2, 20, kBannerText)) steps.push_back(step);
  for (const Step& step : At(12, 21, kCreditText)) steps.push_back(step);
  return steps;
}

// Takes its first list by value and appends to that copy. In nested calls the inner list is joined
// first, so the steps still run from left to right as written.
std::vector<Step> Then(std::vector<Step> steps, const std::vector<Step>& more) {
  steps.insert(steps.end(), more.begin(), more.end());
  return steps;
}

struct RedrawCase {
  const char* name;
  std::vector<Step> steps;
};

// The last case has no move before its second text: "Error" fills columns 2 to 6 of row 24, so " :
// more" must be remembered from column 7.
const RedrawCase kRedrawCases[] = {
    {"BeforeAnythingIsDrawn", {}},
    {"BannerAndCredit", Start()},
    {"FirstStatusLine", Then(Start(), At(2, 24, kReadingGeneral))},
    {"ShorterStatusOverALongerOne",
     Then(Start(), Then(At(2, 24, kReadingGeneral), At(2, 24, kReadingMessages)))},
    {"FinishedRun",
     Then(Start(), Then(At(2, 24, kWritingConfig),
                        Then(At(1, 24, ""), {GoTo(1, 25), Foreground(97), Background(40)})))},
    {"TextFollowingTextOnARow", Then(Start(), Then(At(2, 24, "Error"), {Text(" : more")}))},
};

// The same on a terminal that erases in the current colours (xterm) and on one that
// erases in its own (GNU screen), where the run writes blanks in place of the erases.
struct Terminal {
  const char* name;
  bool erases_in_current_colours;
};

const Terminal kTerminals[] = {{"ErasingInCurrentColours", true}, {"ErasingInOwnColours", false}};

class Redraw : public testing::TestWithParam<std::tuple<RedrawCase, Terminal>> {};

TEST_P(Redraw, GivesTheScreenTheRunHadDrawn) {
  const auto& [redraw_case, terminal] = GetParam();
  // Whatever an earlier case left is wiped, as at the start of a run.
  RememberErasesInCurrentColours(terminal.erases_in_current_colours);
  RememberForeground(0);
  RememberBackground(0);
  RememberClear();
  Console console{terminal.erases_in_current_colours};
  std::string drawn;
  for (const Step& step : redraw_case.steps) drawn += console.Shown(step);
  auto shown = [erases = terminal.erases_in_current_colours](const std::string& bytes) {
    return erases ? bytes : AsErasingInOwnColours(bytes);
  };
  TerminalScreen original(shown(drawn));

  std::string shell = "\x1b[0m\r\n[1]+  Stopped    revertor\r\n\x1b[31mready> \x1b[1mls\r\n";
  for (int line = 0; line < 30; ++line) shell += "a line of the shell's own\r\n";
  TerminalScreen again(shown(drawn + shell + std::string(RedrawSequence())));

  for (int row = 1; row <= original.rows(); ++row) {
    EXPECT_EQ(again.Row(row), original.Row(row)) << "row " << row;
    for (int column = 1; column <= original.columns(); ++column) {
      Cell want = original.CellAt(column, row);
      Cell got = again.CellAt(column, row);
      SCOPED_TRACE("column " + std::to_string(column) + ", row " + std::to_string(row));
      ASSERT_EQ(got.foreground.is_default, want.foreground.is_default);
      ASSERT_EQ(got.foreground.index, want.foreground.index);
      ASSERT_EQ(got.background.is_default, want.background.is_default);
      ASSERT_EQ(got.background.index, want.background.index);
    }
  }
  if (!redraw_case.steps.empty()) {
    EXPECT_EQ(again.CursorColumn(), original.CursorColumn());
    EXPECT_EQ(again.CursorRow(), original.CursorRow());
  }
}

INSTANTIATE_TEST_SUITE_P(ScreenMemory, Redraw,
                         testing::Combine(testing::ValuesIn(kRedrawCases),
                                          testing::ValuesIn(kTerminals)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  std::get<1>(info.param).name;
                         });

}  // namespace

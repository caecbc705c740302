// SPDX-License-Identifier: MIT
// revertor-inspect on an 80-column terminal, given names whose characters are not
// one column each: ideographs take two columns, combining accents none. Every line
// it shows, on standard output and on standard error, stays within the width, and
// a line that fits is shown whole. The columns are counted here by the C library's
// own wcwidth, which the inspector does not use, so that the two are checked
// against each other.

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cwchar>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "harness/pty_screen.h"
#include "harness/run_revertor.h"
#include "harness/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kSample = REVERTOR_SAMPLE_DIR;

std::string Repeated(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// U+6F22, a CJK ideograph, two columns wide.
const std::string kIdeograph = "\xE6\xBC\xA2";
// "e" and U+0301, a combining acute accent: one column, two characters.
const std::string kAccentedE = "e\xCC\x81";

const std::string kWideFolder = Repeated(kIdeograph, 32);

// The columns `line` takes on a terminal, by the C library's wcwidth in C.UTF-8;
// -1 when it holds something that is not a printable character.
int TerminalColumns(const std::string& line) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  std::vector<wchar_t> wide(line.size() + 1);
  std::size_t count = std::mbstowcs(wide.data(), line.c_str(), wide.size());
  if (count == static_cast<std::size_t>(-1)) return -1;
  return wcswidth(wide.data(), count);
}

void CopySampleBoard(const fs::path& to) {
  fs::create_directory(to);
  for (const char* input : {"TarvaCFG.Dat", "MsgCFG.Dat", "EventCFG.Dat", "FileCFG.Dat"})
    fs::copy_file(kSample / input, to / input);
}

struct ColumnsCase {
  std::string name;
  std::function<void(const ScratchDir&)> lay_out;
  // The command, run on the terminal: the inspector and its arguments, or a shell
  // that runs it with its standard output to a file.
  std::vector<std::string> command;
  int status;
  // The start of a line the terminal shows, or, when `joined` is set, the text that
  // the shown lines give when each line break and the indent after it are one blank.
  std::string whole;
  bool joined = false;
};

const std::string kDiffOfTwoKinds =
    "revertor-inspect: Config.BBs is Config.Bbs (legacy configuration record) but EventCFG.Dat "
    "is EventCFG.Dat (events): files of different kinds are not compared";

const ColumnsCase kColumnsCases[] = {
    // 32 ideographs are 64 columns, not 32: the heading is broken before the name.
    {"WideFolderInTheLossesHeading",
     [](const ScratchDir& dir) { CopySampleBoard(dir / kWideFolder); },
     {REVERTOR_INSPECT, "--losses", kWideFolder},
     1,
     "  " + kWideFolder + ":"},
    // 40 columns of name and the heading's 54 do not fit: the line is cut.
    {"WideNameInTheListingHeading",
     [](const ScratchDir& dir) {
       fs::copy_file(kSample / "expected" / "Config.BBs", dir / Repeated(kIdeograph, 20));
     },
     {REVERTOR_INSPECT, Repeated(kIdeograph, 20)},
     0,
     ""},
    // 20 accented letters are 40 characters but 20 columns: the heading fits whole.
    {"CombiningAccentsInTheListingHeading",
     [](const ScratchDir& dir) {
       fs::copy_file(kSample / "expected" / "Config.BBs", dir / Repeated(kAccentedE, 20));
     },
     {REVERTOR_INSPECT, Repeated(kAccentedE, 20)},
     0,
     Repeated(kAccentedE, 20) + ": legacy configuration record (Config.Bbs), 9711 bytes"},
    // The note on a file of another size than its kind's is broken as the heading is.
    {"NoteOfTheDiff",
     [](const ScratchDir& dir) {
       fs::create_directory(dir / Repeated(kIdeograph, 10));
       dir.Write(Repeated(kIdeograph, 10) + "/EventCFG.Dat", std::string(571, '\0'));
       dir.Write("EventCFG.Dat", std::string(570, '\0'));
     },
     {REVERTOR_INSPECT, "--diff", "EventCFG.Dat", Repeated(kIdeograph, 10) + "/EventCFG.Dat"},
     1,
     Repeated(kIdeograph, 10) + "/EventCFG.Dat: note: 1 byte more than the 570 of a whole"},
    {"ErrorLineOfTheDiff",
     [](const ScratchDir& dir) {
       fs::copy_file(kSample / "expected" / "Config.BBs", dir / "Config.BBs");
       fs::copy_file(kSample / "EventCFG.Dat", dir / "EventCFG.Dat");
     },
     {REVERTOR_INSPECT, "--diff", "Config.BBs", "EventCFG.Dat"},
     2,
     kDiffOfTwoKinds,
     true},
    {"ErrorLineOfTheListing",
     [](const ScratchDir& dir) { dir.Write(Repeated(kIdeograph, 8) + ".bin", "hello"); },
     {REVERTOR_INSPECT, Repeated(kIdeograph, 8) + ".bin"},
     65,
     "revertor-inspect: " + Repeated(kIdeograph, 8) +
         ".bin: is none of TarvaCFG.Dat, MsgCFG.Dat, EventCFG.Dat, FileCFG.Dat, Config.Bbs by its "
         "name, nor by its size (5 bytes)",
     true},
    // Standard error is fitted to its own terminal, wherever the output goes.
    {"ErrorLineWithTheOutputToAFile",
     [](const ScratchDir& dir) {
       fs::copy_file(kSample / "expected" / "Config.BBs", dir / "Config.BBs");
       fs::copy_file(kSample / "EventCFG.Dat", dir / "EventCFG.Dat");
     },
     {"/bin/sh", "-c", "exec \"$0\" \"$@\" >output.txt", REVERTOR_INSPECT, "--diff", "Config.BBs",
      "EventCFG.Dat"},
     2,
     kDiffOfTwoKinds,
     true},
};

void PrintTo(const ColumnsCase& c, std::ostream* os) { *os << c.name; }

class InspectorColumns : public testing::TestWithParam<ColumnsCase> {};

TEST_P(InspectorColumns, EveryLineStaysWithinTheTerminal) {
  const ColumnsCase& c = GetParam();
  ScratchDir dir;
  c.lay_out(dir);
  PtyOptions options;
  options.command = c.command;
  options.environment = {"LC_ALL=C.UTF-8"};
  PtyRun run = RunOnTerminal(dir.path(), options);
  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, c.status) << run.raw;

  std::string shown = run.raw;
  for (std::size_t at; (at = shown.find('\r')) != std::string::npos;) shown.erase(at, 1);
  std::vector<std::string> lines = LinesOf(shown);
  ASSERT_FALSE(lines.empty());
  for (const std::string& line : lines) {
    int columns = TerminalColumns(line);
    EXPECT_GE(columns, 0) << line;
    EXPECT_LE(columns, 80) << line;
  }
  if (c.joined) {
    std::string joined = shown;
    for (std::size_t at; (at = joined.find("\n  ")) != std::string::npos;)
      joined.replace(at, 3, " ");
    EXPECT_EQ(joined, c.whole + "\n") << shown;
  } else if (!c.whole.empty()) {
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.starts_with(c.whole);
    })) << shown;
  }
}

INSTANTIATE_TEST_SUITE_P(, InspectorColumns, testing::ValuesIn(kColumnsCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace

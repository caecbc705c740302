// SPDX-License-Identifier: MIT
// revertor-inspect.exe under Wine, given folders and files whose names lie outside
// the ANSI code page ("Café", "Ωmega"): every command finds, opens and names them
// as the Linux build does under a UTF-8 locale, to a pipe in UTF-8; on a console
// the names and the texts' code page 437 characters are shown as characters at any
// console code page. Names that hold control characters are shown escaped.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "harness/pty_screen.h"
#include "harness/run_revertor.h"
#include "harness/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kWindowsInspect = REVERTOR_WINDOWS_PROGRAMS "/revertor-inspect.exe";
const fs::path kSampleBoard = REVERTOR_SAMPLE_DIR;

// Wine reads the command line and the file names of the Unix side in the locale's
// character set, here UTF-8.
const std::vector<std::string> kWineEnvironment = {
    "WINEPREFIX=" REVERTOR_WINE_PREFIX, "WINEDEBUG=-all",
    "WINEDLLOVERRIDES=mscoree,mshtml=", "LANG=C.UTF-8", "LC_ALL="};

const std::string kCafe = "Caf\xC3\xA9";
const std::string kOmega = "\xCE\xA9mega";

// A message area named in code page 437: "Café ÄÖ ░▒█" and a bell.
const std::string kCodePageName =
    "\x0C"
    "Caf\x82 \x8E\x99 \xB0\xB1\xDB\x07";

// Café/ holds the sample board and its Config.BBs; Ωmega/ a copy of that
// Config.BBs as Ωmega.bbs and a MsgCFG.Dat whose first area has kCodePageName;
// Café.bbs beside them is another copy.
void LayOut(const ScratchDir& dir) {
  fs::create_directory(dir / kCafe);
  fs::create_directory(dir / kOmega);
  for (const char* input : {"TarvaCFG.Dat", "MsgCFG.Dat", "EventCFG.Dat", "FileCFG.Dat"})
    fs::copy_file(kSampleBoard / input, dir / kCafe / input);
  fs::path config = kSampleBoard / "expected" / "Config.BBs";
  fs::copy_file(config, dir / kCafe / "Config.BBs");
  fs::copy_file(config, dir / kOmega / (kOmega + ".bbs"));
  fs::copy_file(config, dir / (kCafe + ".bbs"));
  std::string message_areas(29600, '\0');
  message_areas.replace(0, kCodePageName.size(), kCodePageName);
  dir.Write(kOmega + "/MsgCFG.Dat", message_areas);
}

struct CommandCase {
  std::string name;
  std::vector<std::string> arguments;
  int status;
};

void PrintTo(const CommandCase& c, std::ostream* os) { *os << c.name; }

const CommandCase kCommandCases[] = {
    {"Listing", {kCafe + ".bbs", kOmega + "/" + kOmega + ".bbs"}, 0},
    {"ListingOfCodePageText", {kOmega + "/MsgCFG.Dat"}, 0},
    {"JsonListing", {"--json", kOmega + "/" + kOmega + ".bbs", kCafe + "/TarvaCFG.Dat"}, 0},
    {"Losses", {"--losses", kCafe}, 1},
    {"JsonLossesOfTheCurrentFolder", {"--json", "--losses"}, 1},
    {"Diff", {"--diff", kCafe + "/Config.BBs", kOmega + "/" + kOmega + ".bbs"}, 0},
    {"JsonDiff", {"--json", "--diff", kOmega + "/MsgCFG.Dat", kCafe + "/MsgCFG.Dat"}, 1},
    {"MissingFile", {kOmega + "/" + kCafe + ".bbs"}, 66},
    {"MissingFolder", {"--losses", kOmega + kCafe}, 2},
    {"UnknownOption", {"-" + kOmega}, 64},
};

class WindowsInspectorNames : public testing::TestWithParam<CommandCase> {};

TEST_P(WindowsInspectorNames, AreFoundOpenedAndWrittenAsOnLinux) {
  const CommandCase& c = GetParam();
  ScratchDir linux_dir, windows_dir;
  LayOut(linux_dir);
  LayOut(windows_dir);
  // The current folder's losses are those of Café's board.
  fs::path linux_at = linux_dir.path(), windows_at = windows_dir.path();
  if (c.name == "JsonLossesOfTheCurrentFolder") {
    linux_at /= kCafe;
    windows_at /= kCafe;
  }

  RunOptions linux_options;
  linux_options.arguments = c.arguments;
  linux_options.environment = {"LANG=C.UTF-8", "LC_ALL="};
  RunResult linux_run = RunProgram(REVERTOR_INSPECT, linux_at, linux_options);
  RunOptions windows_options;
  windows_options.wrapper = {"wine"};
  windows_options.environment = kWineEnvironment;
  windows_options.arguments = c.arguments;
  RunResult windows_run = RunProgram(kWindowsInspect, windows_at, windows_options);

  EXPECT_EQ(linux_run.exit_status, c.status) << linux_run.errors;
  EXPECT_EQ(windows_run.exit_status, c.status) << windows_run.errors;
  EXPECT_EQ(windows_run.output, linux_run.output);
  EXPECT_EQ(windows_run.errors, linux_run.errors);
  // Each name is there as it is, not lost to the ANSI code page.
  EXPECT_EQ(windows_run.output.find("\xEF\xBF\xBD"), std::string::npos);
  EXPECT_EQ(windows_run.errors.find("\xEF\xBF\xBD"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(, WindowsInspectorNames, testing::ValuesIn(kCommandCases),
                         [](const auto& info) { return info.param.name; });

// Arguments that hold what a terminal acts on: an OSC that sets the title, a bell,
// a colour, a carriage return and U+009B (the CSI as one character). The Windows
// build gets them as UTF-16, and its error lines show them escaped as the Linux
// build's do.
const std::string kHostile =
    "x\x1B]0;PWNED\x07\x1B[31mred\r\xC2\x9B"
    "2J" +
    kOmega;

const CommandCase kHostileCases[] = {
    {"MissingFile", {kHostile + ".bbs"}, 66},
    {"DiffWithAMissingFile", {"--diff", kCafe + ".bbs", kHostile}, 2},
    {"LossesOfAMissingFolder", {"--losses", kHostile}, 2},
    // A long option, which getopt_long names whole.
    {"UnknownOption", {"--" + kHostile}, 64},
};

class WindowsInspectorHostileNames : public testing::TestWithParam<CommandCase> {};

TEST_P(WindowsInspectorHostileNames, AreEscapedInItsErrorLines) {
  const CommandCase& c = GetParam();
  ScratchDir dir;
  LayOut(dir);
  RunOptions linux_options;
  linux_options.arguments = c.arguments;
  linux_options.environment = {"LANG=C.UTF-8", "LC_ALL="};
  RunResult linux_run = RunProgram(REVERTOR_INSPECT, dir.path(), linux_options);
  RunOptions windows_options;
  windows_options.wrapper = {"wine"};
  windows_options.environment = kWineEnvironment;
  windows_options.arguments = c.arguments;
  RunResult windows_run = RunProgram(kWindowsInspect, dir.path(), windows_options);

  EXPECT_EQ(windows_run.exit_status, c.status) << windows_run.errors;
  EXPECT_EQ(windows_run.errors, linux_run.errors);
  EXPECT_NE(windows_run.errors.find("x\\x1B]0;PWNED\\x07\\x1B[31mred\\x0D\\xC2\\x9B2J" + kOmega),
            std::string::npos)
      << windows_run.errors;
  for (std::size_t at = 0; at < windows_run.errors.size(); ++at) {
    auto byte = static_cast<unsigned char>(windows_run.errors[at]);
    EXPECT_TRUE((byte >= 0x20 && byte != 0x7F) || byte == '\n')
        << "control " << int{byte} << " at " << at;
  }
  EXPECT_EQ(windows_run.errors.find("\xC2\x9B"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(, WindowsInspectorHostileNames, testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return info.param.name; });

// A name that deceives the eye: U+202E, the right-to-left override, makes
// "TAD.GFCavraT" read as "TarvaCFG.DAT"; U+200B and U+FEFF are not seen at all.
// The Windows build shows each byte of them as \xNN, as the Linux build does, in
// a listing's heading and in an error line.
const std::string kDeceptive = "\xE2\x80\xAETAD.GFCavraT\xE2\x80\x8B\xEF\xBB\xBF";
const std::string kDeceptiveShown = "\\xE2\\x80\\xAETAD.GFCavraT\\xE2\\x80\\x8B\\xEF\\xBB\\xBF";

TEST(WindowsInspectorDeceptiveNames, AreEscapedAsOnLinux) {
  ScratchDir dir;
  LayOut(dir);
  fs::copy_file(kSampleBoard / "expected" / "Config.BBs", dir / kDeceptive);
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{kDeceptive}, std::vector<std::string>{kDeceptive + ".old"}}) {
    SCOPED_TRACE(arguments.front());
    RunOptions linux_options;
    linux_options.arguments = arguments;
    linux_options.environment = {"LANG=C.UTF-8", "LC_ALL="};
    RunResult linux_run = RunProgram(REVERTOR_INSPECT, dir.path(), linux_options);
    RunOptions windows_options;
    windows_options.wrapper = {"wine"};
    windows_options.environment = kWineEnvironment;
    windows_options.arguments = arguments;
    RunResult windows_run = RunProgram(kWindowsInspect, dir.path(), windows_options);

    EXPECT_EQ(windows_run.exit_status, linux_run.exit_status) << windows_run.errors;
    EXPECT_EQ(windows_run.output, linux_run.output);
    EXPECT_EQ(windows_run.errors, linux_run.errors);
    EXPECT_NE((windows_run.output + windows_run.errors).find(kDeceptiveShown), std::string::npos)
        << windows_run.output << windows_run.errors;
    for (const char* raw : {"\xE2\x80\xAE", "\xE2\x80\x8B", "\xEF\xBB\xBF"}) {
      EXPECT_EQ(windows_run.output.find(raw), std::string::npos);
      EXPECT_EQ(windows_run.errors.find(raw), std::string::npos);
    }
  }
}

// Under Wine a Unix FIFO stands for a named pipe put in a file's place. Swapped
// with the file again and again (an atomic exchange of the two names) while the
// inspector lists it, it never holds the listing: each run lists the file or
// refuses the FIFO.
TEST(WindowsInspectorSwappedFifo, NeverHoldsTheListing) {
  ScratchDir dir;
  LayOut(dir);
  fs::path swapped = dir / (kCafe + ".bbs");
  fs::path spare = dir / "spare-fifo";
  ASSERT_EQ(mkfifo(spare.c_str(), 0644), 0);
  std::atomic<bool> swapping = true;
  std::thread swapper([&] {
    while (swapping) renameat2(AT_FDCWD, swapped.c_str(), AT_FDCWD, spare.c_str(), RENAME_EXCHANGE);
  });
  std::map<int, int> endings;  // status, or -1 for killed: how many runs ended so
  for (int run_number = 0; run_number < 20; ++run_number) {
    RunOptions options;
    options.wrapper = {"timeout", "-s", "KILL", "20", "wine"};
    options.environment = kWineEnvironment;
    options.arguments = {kCafe + ".bbs"};
    RunResult run = RunProgram(kWindowsInspect, dir.path(), options);
    ++endings[run.exit_status];
    if (run.signal_number != 0) break;
  }
  swapping = false;
  swapper.join();

  for (const auto& [status, count] : endings)
    EXPECT_TRUE(status == 0 || status == 66) << count << " runs ended with " << status;
  // Both the file and the FIFO were met, or the swap tested nothing.
  EXPECT_EQ(endings.size(), 2u);
}

// Through cmd at the given console code page, as a user would type it.
PtyRun InspectOnConsole(const ScratchDir& dir, const std::string& code_page) {
  PtyOptions options;
  options.command = {"wine", "cmd", "/c",
                     "chcp " + code_page + " > nul & Z:" + kWindowsInspect.string() + " " + kOmega +
                         "\\MsgCFG.Dat"};
  for (char& c : options.command.back())
    if (c == '/') c = '\\';
  options.environment = kWineEnvironment;
  return RunOnTerminal(dir.path(), options);
}

// A console is given characters: at code page 437, at 1252 and at 65001 alike,
// the terminal Wine's console draws on gets the name and the text as they are.
TEST(WindowsInspectorConsole, ShowsNamesAndCodePageTextAtAnyCodePage) {
  ScratchDir dir;
  LayOut(dir);
  for (const char* code_page : {"437", "1252", "65001"}) {
    SCOPED_TRACE(code_page);
    PtyRun run = InspectOnConsole(dir, code_page);

    ASSERT_FALSE(run.timed_out);
    EXPECT_EQ(run.exit_status, 0) << run.raw;
    EXPECT_NE(run.raw.find(kOmega + "\\MsgCFG.Dat: message areas (MsgCFG.Dat), 29600 bytes"),
              std::string::npos)
        << run.raw;
    EXPECT_NE(run.raw.find("[12] \"" + kCafe +
                           " \xC3\x84\xC3\x96 \xE2\x96\x91\xE2\x96\x92\xE2\x96\x88\\x07\""),
              std::string::npos)
        << run.raw;
  }
}

// On a console the error line is broken to the console's width, as on a terminal
// of Linux: here the 80 columns of the terminal that Wine's console draws on.
TEST(WindowsInspectorConsole, FitsTheErrorLineToItsWidth) {
  ScratchDir dir;
  fs::copy_file(kSampleBoard / "expected" / "Config.BBs", dir / "Config.BBs");
  fs::copy_file(kSampleBoard / "EventCFG.Dat", dir / "EventCFG.Dat");
  PtyOptions options;
  options.command = {"wine", "cmd", "/c",
                     "Z:" + kWindowsInspect.string() + " --diff Config.BBs EventCFG.Dat"};
  for (char& c : options.command.back())
    if (c == '/') c = '\\';
  options.environment = kWineEnvironment;
  PtyRun run = RunOnTerminal(dir.path(), options);

  ASSERT_FALSE(run.timed_out);
  EXPECT_EQ(run.exit_status, 2) << run.raw;
  TerminalScreen screen(run.raw, 80, 25);
  std::string shown;
  for (int row = 1; row <= 25; ++row) {
    std::string line = screen.Row(row);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (!line.empty()) shown += line + "\n";
  }
  // Each line ends at a blank of the text and the next begins two blanks in: the
  // words are all there, and none was wrapped by the terminal in the middle.
  EXPECT_EQ(shown,
            "revertor-inspect: Config.BBs is Config.Bbs (legacy configuration record) but\n"
            "  EventCFG.Dat is EventCFG.Dat (events): files of different kinds are not\n"
            "  compared\n")
      << run.raw;
}

}  // namespace

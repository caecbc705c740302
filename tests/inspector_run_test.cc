// SPDX-License-Identifier: MIT
// revertor-inspect as a process: its options, the one-line errors for files it
// cannot list, several files in one call, and that it only ever reads.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "harness/as_user.h"
#include "harness/directory_state.h"
#include "harness/run_revertor.h"
#include "harness/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kExpected = fs::path(REVERTOR_SAMPLE_DIR) / "expected";

RunOptions UnderWrapper(std::vector<std::string> wrapper) {
  RunOptions options;
  options.wrapper = std::move(wrapper);
  return options;
}

std::vector<std::uint8_t> Zeros(std::size_t size) { return std::vector<std::uint8_t>(size, 0); }

const std::string kUsage =
    "usage: revertor-inspect [--json] FILE... | --losses [DIR] | --diff A B (or --help)";

// --version gives the name and version, then the copyright, the licence and the
// absence of warranty, as revertor does; -h is --help, which names every option.
TEST(InspectorOptions, VersionAndHelpGoToStandardOutput) {
  ScratchDir dir;
  RunResult version = RunInspector(dir.path(), {"--version"});
  EXPECT_EQ(version.exit_status, 0);
  EXPECT_EQ(version.output, "revertor-inspect " REVERTOR_VERSION
                            "\n"
                            "Copyright (C) 2026 the Revertor developers\n"
                            "License MIT: <https://opensource.org/license/mit>\n"
                            "This is free software: you are free to change and redistribute it.\n"
                            "There is NO WARRANTY, to the extent permitted by law.\n");
  EXPECT_EQ(version.errors, "");

  RunResult help = RunInspector(dir.path(), {"--help"});
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_TRUE(help.output.starts_with("Usage: revertor-inspect [--json] FILE...\n")) << help.output;
  EXPECT_NE(help.output.find("Exit status"), std::string::npos) << help.output;
  for (const char* option : {"\n  --losses[=DIR] ", "\n  --diff ", "\n  --json ", "\n  -h, --help ",
                             "\n  --version ", "\n  -- "})
    EXPECT_NE(help.output.find(option), std::string::npos) << option;
  EXPECT_EQ(help.errors, "");

  RunResult short_help = RunInspector(dir.path(), {"-h"});
  EXPECT_EQ(short_help.exit_status, 0);
  EXPECT_EQ(short_help.output, help.output);
}

// A call that lists nothing: the files the directory holds before it, the
// arguments, and the status and the one line on standard error it ends with.
struct Refusal {
  std::string name;
  std::vector<std::pair<std::string, std::size_t>> files;  // name and size, all zeros
  std::vector<std::string> arguments;
  int status;
  std::string error;
};

const Refusal kRefusals[] = {
    {"NoArgument", {}, {}, 64, kUsage},
    {"UnknownOption",
     {},
     {"--verbose"},
     64,
     "revertor-inspect: unknown option --verbose; " + kUsage},
    {"UnknownShortOption", {}, {"-x"}, 64, "revertor-inspect: unknown option -x; " + kUsage},
    // getopt_long reads a short option byte by byte: the first byte of the omega is
    // named, escaped, as it is no character of its own.
    {"UnknownShortOptionAbove127",
     {},
     {"-\xCE\xA9x"},
     64,
     "revertor-inspect: unknown option -\\xCE; " + kUsage},
    {"ArgumentToHelp",
     {},
     {"--help=1"},
     64,
     "revertor-inspect: option --help takes no argument; " + kUsage},
    {"ArgumentToAnOptionThatTakesNone",
     {},
     {"--json=yes"},
     64,
     "revertor-inspect: option --json takes no argument; " + kUsage},
    {"ArgumentToAShortenedOptionThatTakesNone",
     {},
     {"--ver=1"},
     64,
     "revertor-inspect: option --version takes no argument; " + kUsage},
    {"LossesOfADirectoryGivenTwice",
     {},
     {"--losses=a", "b"},
     64,
     "revertor-inspect: --losses takes one directory at most; " + kUsage},
    {"LossesOfTwoDirectories",
     {},
     {"--losses", "a", "b"},
     64,
     "revertor-inspect: --losses takes one directory at most; " + kUsage},
    {"DiffOfOneFile",
     {},
     {"--diff", "a"},
     64,
     "revertor-inspect: --diff takes two files; " + kUsage},
    {"LossesAndDiff",
     {},
     {"--losses", "--diff"},
     64,
     "revertor-inspect: --losses and --diff do not go together; " + kUsage},
    {"MissingFile",
     {},
     {"Config.BBs"},
     66,
     "revertor-inspect: Config.BBs: No such file or directory"},
    {"MissingDirectory",
     {},
     {"board/MsgCFG.Dat"},
     66,
     "revertor-inspect: board/MsgCFG.Dat: No such file or directory"},
    {"LossesOfAMissingDirectory",
     {},
     {"--losses", "board"},
     2,
     "revertor-inspect: board: No such file or directory"},
    {"LossesOfAFile",
     {{"notes.txt", 5}},
     {"--losses", "notes.txt"},
     2,
     "revertor-inspect: notes.txt: is not a directory"},
    {"ConfigOneByteShort",
     {{"Config.BBs", 9710}},
     {"Config.BBs"},
     65,
     "revertor-inspect: Config.BBs: has 9710 bytes, but Config.Bbs (legacy configuration record) "
     "has 9711 bytes"},
    {"NeitherNameNorSize",
     {{"notes.txt", 100}},
     {"notes.txt"},
     65,
     "revertor-inspect: notes.txt: is none of TarvaCFG.Dat, MsgCFG.Dat, EventCFG.Dat, "
     "FileCFG.Dat, Config.Bbs by its name, nor by its size (100 bytes)"},
    // After "--" an argument that begins with a dash is a file.
    {"DashNamedFileAfterEndOfOptions",
     {{"-x", 5}},
     {"--", "-x"},
     65,
     "revertor-inspect: -x: is none of TarvaCFG.Dat, MsgCFG.Dat, EventCFG.Dat, FileCFG.Dat, "
     "Config.Bbs by its name, nor by its size (5 bytes)"},
};

class InspectorRefusal : public testing::TestWithParam<Refusal> {};

// The GNU forms of the options, as getopt_long reads them: --losses=DIR, any
// beginning of a long name that names it alone, and options after the operands.
// Each call gives what its long form gives.
struct GnuForm {
  const char* name;
  std::vector<std::string> arguments;
  std::vector<std::string> long_form;
};

const GnuForm kGnuForms[] = {
    {"LossesWithEquals", {"--losses=board"}, {"--losses", "board"}},
    {"LossesShortened", {"--lo", "board"}, {"--losses", "board"}},
    {"LossesShortenedWithEquals", {"--los=board"}, {"--losses", "board"}},
    {"JsonShortenedAfterTheOperand", {"--losses=board", "--js"}, {"--json", "--losses", "board"}},
    {"DiffShortened",
     {"--di", "board/Config.BBs", "board/Config.BBs"},
     {"--diff", "board/Config.BBs", "board/Config.BBs"}},
    {"OptionAfterTheFile", {"board/TarvaCFG.Dat", "--json"}, {"--json", "board/TarvaCFG.Dat"}},
    {"VersionShortened", {"--vers"}, {"--version"}},
    {"HelpShortened", {"--he"}, {"--help"}},
};

class InspectorGnuForm : public testing::TestWithParam<GnuForm> {};

TEST_P(InspectorGnuForm, GivesWhatTheLongFormGives) {
  ScratchDir dir;
  fs::create_directory(dir / "board");
  for (const char* file : {"TarvaCFG.Dat", "MsgCFG.Dat", "EventCFG.Dat", "FileCFG.Dat"})
    fs::copy_file(fs::path(REVERTOR_SAMPLE_DIR) / file, dir / "board" / file);
  fs::copy_file(kExpected / "Config.BBs", dir / "board" / "Config.BBs");

  RunResult run = RunInspector(dir.path(), GetParam().arguments);
  RunResult long_form = RunInspector(dir.path(), GetParam().long_form);

  EXPECT_EQ(long_form.errors, "");
  EXPECT_NE(long_form.output, "");
  EXPECT_EQ(run.exit_status, long_form.exit_status) << run.errors;
  EXPECT_EQ(run.output, long_form.output);
  EXPECT_EQ(run.errors, long_form.errors);
}

INSTANTIATE_TEST_SUITE_P(, InspectorGnuForm, testing::ValuesIn(kGnuForms),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(InspectorRefusal, OneLineOnStandardErrorAndNothingWritten) {
  ScratchDir dir;
  for (const auto& [name, size] : GetParam().files) dir.Write(name, Zeros(size));
  DirectoryState before = StateOf(dir.path());

  RunResult run = RunInspector(dir.path(), GetParam().arguments);

  EXPECT_EQ(run.exit_status, GetParam().status) << run.errors;
  EXPECT_EQ(run.errors, GetParam().error + "\n");
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(UnexpectedChanges(before, StateOf(dir.path())), "");
}

INSTANTIATE_TEST_SUITE_P(, InspectorRefusal, testing::ValuesIn(kRefusals),
                         [](const auto& info) { return info.param.name; });

TEST(InspectorFiles, DirectoryOfAnInputNameIsRefused) {
  ScratchDir dir;
  fs::create_directory(dir / "MsgCFG.Dat");
  RunResult run = RunInspector(dir.path(), {"MsgCFG.Dat"});
  EXPECT_EQ(run.exit_status, 66);
  EXPECT_EQ(run.errors, "revertor-inspect: MsgCFG.Dat: is a directory\n");
  EXPECT_EQ(run.output, "");
}

// Each good file is listed, in the order given and a blank line apart; each bad
// one gets its line on standard error, and the status is that of the first.
TEST(InspectorFiles, BadFilesAmongGoodOnesAreReportedAndTheRestListed) {
  ScratchDir dir;
  dir.Write("EventCFG.Dat", Zeros(570));
  dir.Write("Config.BBs", Zeros(9710));
  dir.Write("FileCFG.Dat", Zeros(46800));

  RunResult run =
      RunInspector(dir.path(), {"EventCFG.Dat", "MsgCFG.Dat", "Config.BBs", "FileCFG.Dat"});

  EXPECT_EQ(run.exit_status, 66);
  EXPECT_EQ(run.errors,
            "revertor-inspect: MsgCFG.Dat: No such file or directory\n"
            "revertor-inspect: Config.BBs: has 9710 bytes, but Config.Bbs (legacy configuration "
            "record) has 9711 bytes\n");
  std::size_t events = run.output.find("EventCFG.Dat: events (EventCFG.Dat), 570 bytes\n");
  std::size_t files = run.output.find("\n\nFileCFG.Dat: file areas (FileCFG.Dat), 46800 bytes\n");
  EXPECT_EQ(events, 0u) << run.output;
  EXPECT_NE(files, std::string::npos) << run.output;
  // Records of zeros fold into one line in each table.
  EXPECT_NE(run.output.find("  1 .. 30       0  30 entries, all fields zero\n"), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("  1 .. 200       0  200 entries, all fields zero\n"),
            std::string::npos)
      << run.output;
}

// A copy kept under another name is told by its size; the name is matched without
// regard to letter case.
TEST(InspectorFiles, KindIsToldBySizeWhenTheNameIsNoneOfTheFive) {
  ScratchDir dir;
  fs::copy_file(kExpected / "Config.BBs", dir / "config.old");
  fs::copy_file(kExpected / "Config.BBs", dir / "CONFIG.BBS");

  RunResult run = RunInspector(dir.path(), {"config.old", "CONFIG.BBS"});

  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_TRUE(
      run.output.starts_with("config.old: legacy configuration record (Config.Bbs), 9711 bytes\n"))
      << run.output;
  EXPECT_NE(run.output.find("\nCONFIG.BBS: legacy configuration record (Config.Bbs), 9711 bytes\n"),
            std::string::npos);
}

// Unlike revertor, which opens its inputs for writing too, the inspector lists a
// file that its user may only read; one it may not read at all is refused.
TEST(InspectorFiles, ReadOnlyFileIsListedAndUnreadableOneRefused) {
  SKIP_UNLESS_ROOT();
  ScratchDir dir;
  fs::copy_file(kExpected / "Config.BBs", dir / "Config.BBs");
  dir.Write("EventCFG.Dat", Zeros(570));
  ASSERT_EQ(chmod((dir / "Config.BBs").c_str(), 0444), 0);
  ASSERT_EQ(chmod((dir / "EventCFG.Dat").c_str(), 0000), 0);

  RunResult listed = RunInspector(dir.path(), {"Config.BBs"}, UnderWrapper(kAsUnprivilegedUser));
  EXPECT_EQ(listed.exit_status, 0) << listed.errors;
  EXPECT_TRUE(listed.output.starts_with("Config.BBs: legacy configuration record"))
      << listed.output;

  RunResult refused = RunInspector(dir.path(), {"EventCFG.Dat"}, UnderWrapper(kAsUnprivilegedUser));
  EXPECT_EQ(refused.exit_status, 66);
  EXPECT_EQ(refused.errors, "revertor-inspect: EventCFG.Dat: Permission denied\n");
  EXPECT_EQ(refused.output, "");
}

// A listing, the losses of the sample board and a comparison, each in both forms,
// written to a full device.
struct OutputFailure {
  std::string name;
  std::vector<std::string> arguments;
};

const OutputFailure kOutputFailures[] = {
    {"Listing", {"Config.BBs"}},
    {"JsonListing", {"--json", "Config.BBs"}},
    {"Losses", {"--losses", REVERTOR_SAMPLE_DIR}},
    {"JsonLosses", {"--json", "--losses", REVERTOR_SAMPLE_DIR}},
    {"Diff", {"--diff", "Config.BBs", "Config.BBs"}},
    {"JsonDiff", {"--json", "--diff", "Config.BBs", "Config.BBs"}},
};

class InspectorOutputFailure : public testing::TestWithParam<OutputFailure> {};

TEST_P(InspectorOutputFailure, ThatCannotBeWrittenEndsWith74) {
  ScratchDir dir;
  fs::copy_file(kExpected / "Config.BBs", dir / "Config.BBs");
  RunResult run = RunInspector(dir.path(), GetParam().arguments,
                               UnderWrapper({"sh", "-c", "exec \"$0\" \"$@\" >/dev/full"}));
  EXPECT_EQ(run.exit_status, 74);
  EXPECT_EQ(run.errors, "revertor-inspect: standard output: No space left on device\n");
}

INSTANTIATE_TEST_SUITE_P(, InspectorOutputFailure, testing::ValuesIn(kOutputFailures),
                         [](const auto& info) { return info.param.name; });

}  // namespace

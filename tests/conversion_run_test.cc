// SPDX-License-Identifier: MIT
// The conversion run as a process: the real binary in a scratch directory, its
// plain transcript, its exit status and the files it leaves.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "harness/directory_state.h"
#include "harness/run_revertor.h"
#include "harness/run_texts.h"
#include "harness/scratch_dir.h"

namespace {

const std::string kGeneral = "TarvaCFG.Dat";
const std::string kMessages = "MsgCFG.Dat";
const std::string kEvents = "EventCFG.Dat";
const std::string kFileAreas = "FileCFG.Dat";
// The name a new legacy record gets when no file of that name exists in any case.
const std::string kNewConfig = "Config.BBs";

RunOptions WithArguments(std::vector<std::string> arguments) {
  RunOptions options;
  options.arguments = std::move(arguments);
  return options;
}

std::vector<std::string> Transcript(const std::vector<std::string>& status_lines) {
  std::vector<std::string> lines = {kBannerText, kCreditText};
  lines.insert(lines.end(), status_lines.begin(), status_lines.end());
  return lines;
}

// One way a run can go, by which input files the directory holds.
struct PresenceCase {
  const char* name;
  std::vector<std::string> inputs;
  std::vector<std::string> status_lines;  // what row 24 shows, in order
  bool finished;                          // false: aborted, nothing written
  bool events_read;
  int pause_ms;  // the time the run spends in its pauses
};

const PresenceCase kPresenceCases[] = {
    {"NoInputAtAll", {}, {kMissingGeneral}, false, false, 750},
    {"OnlyGeneralSettings", {kGeneral}, {kReadingGeneral, kMissingMessages}, false, false, 1000},
    // A missing first file means the others are never looked for.
    {"GeneralSettingsMissing",
     {kMessages, kEvents, kFileAreas},
     {kMissingGeneral},
     false,
     false,
     750},
    {"MessageAreasMissing",
     {kGeneral, kEvents, kFileAreas},
     {kReadingGeneral, kMissingMessages},
     false,
     false,
     1000},
    {"RequiredFilesOnly",
     {kGeneral, kMessages},
     {kReadingGeneral, kReadingMessages, kMissingEvents, kMissingFileAreas, kWritingConfig},
     true,
     false,
     2750},
    {"EventsMissing",
     {kGeneral, kMessages, kFileAreas},
     {kReadingGeneral, kReadingMessages, kMissingEvents, kReadingFileAreas, kWritingControlFile,
      kWritingConfig},
     true,
     false,
     2000},
    {"FileAreasMissing",
     {kGeneral, kMessages, kEvents},
     {kReadingGeneral, kReadingMessages, kReadingEvents, kMissingFileAreas, kWritingConfig},
     true,
     true,
     2000},
    {"AllFourInputs",
     {kGeneral, kMessages, kEvents, kFileAreas},
     {kReadingGeneral, kReadingMessages, kReadingEvents, kReadingFileAreas, kWritingControlFile,
      kWritingConfig},
     true,
     true,
     1250},
};

class PresenceTable : public testing::TestWithParam<PresenceCase> {};

TEST_P(PresenceTable, ShowsItsStatusLinesAndWritesOnlyWhatItShould) {
  const PresenceCase& c = GetParam();
  ScratchDir dir;
  for (const std::string& input : c.inputs) dir.Write(input, "");
  // An aborted run touches no product of an earlier run; a finished one without
  // FileCFG.Dat leaves an old control file alone.
  if (!c.finished) dir.Write("Config.Bbs", "old legacy record\r\n");
  bool lists_file_areas = std::find(c.inputs.begin(), c.inputs.end(), kFileAreas) != c.inputs.end();
  if (!lists_file_areas) dir.Write("Varnolek.Ctl", "old control file\r\n");
  DirectoryState before = StateOf(dir.path());

  RunOptions options;
  options.real_pauses = true;
  RunResult run = RunRevertor(dir.path(), options);

  EXPECT_EQ(run.exit_status, 0) << run.output;
  EXPECT_EQ(LinesOf(run.output), Transcript(c.status_lines));
  // An aborted run names the missing file on standard error too.
  const std::string& missing = c.status_lines.back() == kMissingGeneral ? kGeneral : kMessages;
  EXPECT_EQ(
      run.errors,
      c.finished ? "" : "revertor: " + missing + ": missing; the run stopped and wrote nothing\n");
  // The pauses sleep to a deadline, so the run can take longer but never less.
  EXPECT_GE(run.seconds, c.pause_ms / 1000.0);
  EXPECT_LT(run.seconds - run.waiting_seconds, c.pause_ms / 1000.0 + 0.7) << "a pause too many?";

  DirectoryState after = StateOf(dir.path());
  std::vector<std::string> written;
  if (c.finished) written.push_back(kNewConfig);
  if (c.finished && lists_file_areas) written.push_back("Varnolek.Ctl");
  EXPECT_EQ(UnexpectedChanges(before, after, written), "");

  if (c.finished && after.count(kNewConfig)) {
    const std::string& record = after[kNewConfig].content;
    ASSERT_EQ(record.size(), 9711u);
    if (!c.events_read) {
      for (std::size_t offset = 1341; offset <= 1910; ++offset)
        ASSERT_EQ(record[offset], 0) << "event table byte at offset " << offset;
    }
  }
}

// The same runs with their pauses cut short by the preloaded library, which notes
// how long each was to last: the pauses are those of the run above, whatever the
// machine's load, each to the nearest quarter second (the moment between the run
// setting a deadline and the library reading the clock is far shorter).
TEST_P(PresenceTable, PausesToTheSameDeadlines) {
  const PresenceCase& c = GetParam();
  ScratchDir dir;
  ScratchDir notes;
  for (const std::string& input : c.inputs) dir.Write(input, "");
  RunOptions options;
  options.real_pauses = true;  // the library is preloaded here, with its log
  options.environment = {"LD_PRELOAD=" REVERTOR_SHORT_PAUSES,
                         "ASAN_OPTIONS=verify_asan_link_order=0",
                         "REVERTOR_TEST_PAUSE_LOG=" + (notes / "pauses").string()};
  RunResult run = RunRevertor(dir.path(), options);

  EXPECT_EQ(run.exit_status, 0) << run.output << run.errors;
  EXPECT_EQ(LinesOf(run.output), Transcript(c.status_lines));
  int quarters = 0;
  std::vector<std::uint8_t> log = notes.Read("pauses");
  std::vector<std::string> pauses = LinesOf(std::string(log.begin(), log.end()));
  for (const std::string& pause : pauses) {
    std::smatch number;
    ASSERT_TRUE(std::regex_match(pause, number, std::regex("pause ([0-9]+)"))) << pause;
    int milliseconds = std::stoi(number[1]);
    EXPECT_GT(milliseconds, 0) << "a deadline already past";
    quarters += (milliseconds + 125) / 250;
  }
  EXPECT_EQ(quarters * 250, c.pause_ms) << testing::PrintToString(pauses);
}

INSTANTIATE_TEST_SUITE_P(ConversionRun, PresenceTable, testing::ValuesIn(kPresenceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Board files come from DOS, where names match without regard to case.
TEST(ConversionRun, FindsInputFilesInAnyLetterCase) {
  ScratchDir dir;
  for (const char* name : {"TARVACFG.DAT", "msgcfg.dat", "eventcfg.DAT", "FileCfg.dat"})
    dir.Write(name, "");
  DirectoryState before = StateOf(dir.path());

  RunResult run = RunRevertor(dir.path());

  EXPECT_EQ(run.exit_status, 0);
  EXPECT_EQ(LinesOf(run.output),
            Transcript({kReadingGeneral, kReadingMessages, kReadingEvents, kReadingFileAreas,
                        kWritingControlFile, kWritingConfig}));
  DirectoryState after = StateOf(dir.path());
  EXPECT_EQ(UnexpectedChanges(before, after, {kNewConfig, "Varnolek.Ctl"}), "");
}

// An old legacy record in another letter case is the file replaced, under its own
// name; an exact spelling wins over one that differs only in case.
struct ReplacedConfigCase {
  const char* name;
  std::vector<std::string> old_records;
  std::string replaced;
};

const ReplacedConfigCase kReplacedConfigCases[] = {
    {"OtherCase", {"CONFIG.BBS"}, "CONFIG.BBS"},
    {"StatusLineSpelling", {"Config.Bbs"}, "Config.Bbs"},
    {"ExactSpellingWins", {"config.bbs", "Config.BBs", "CONFIG.BBS"}, "Config.BBs"},
};

class ReplacedConfig : public testing::TestWithParam<ReplacedConfigCase> {};

TEST_P(ReplacedConfig, KeepsTheNameOfTheFileItReplaces) {
  const ReplacedConfigCase& c = GetParam();
  ScratchDir dir;
  dir.Write(kGeneral, "");
  dir.Write(kMessages, "");
  for (const std::string& name : c.old_records) dir.Write(name, "old record of " + name);
  DirectoryState before = StateOf(dir.path());

  RunResult run = RunRevertor(dir.path());

  ASSERT_EQ(run.exit_status, 0) << run.output;
  DirectoryState after = StateOf(dir.path());
  EXPECT_EQ(UnexpectedChanges(before, after, {c.replaced}), "");
  EXPECT_EQ(after[c.replaced].content.size(), 9711u) << c.replaced;
  EXPECT_EQ(after.count(kNewConfig), c.replaced == kNewConfig ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(ConversionRun, ReplacedConfig, testing::ValuesIn(kReplacedConfigCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Arguments: --help (or -h) and --version alone answer and touch nothing; anything
// else is a usage error, so `revertor /some/board` does not convert the current
// directory, and the error names the argument that was not understood. An answer
// that cannot be written is reported on standard error and ends with 74.
struct ArgumentCase {
  const char* name;
  std::vector<std::string> arguments;
  int exit_status;
  bool to_full_device = false;      // standard output is /dev/full
  std::string not_understood = "";  // as the usage error shows it
};

const ArgumentCase kArgumentCases[] = {
    {"Help", {"--help"}, 0},
    {"ShortHelp", {"-h"}, 0},
    {"Version", {"--version"}, 0},
    {"HelpToAFullDevice", {"--help"}, 74, true},
    {"VersionToAFullDevice", {"--version"}, 74, true},
    {"BoardDirectory", {"/some/board"}, 64, false, "/some/board"},
    {"UnknownOption", {"--verbose"}, 64, false, "--verbose"},
    {"ShortVersion", {"-v"}, 64, false, "-v"},
    {"HelpInCapitals", {"--HELP"}, 64, false, "--HELP"},
    {"EmptyArgument", {""}, 64, false, ""},
    {"EscapeSequence", {"\x1b[2J\tx"}, 64, false, "\\x1b[2J\\x09x"},
    {"HelpAndVersion", {"--help", "--version"}, 64, false, "--version"},
    {"VersionAndMore", {"--version", "extra"}, 64, false, "extra"},
    {"BoardThenHelp", {"board", "--help"}, 64, false, "board"},
};

class Arguments : public testing::TestWithParam<ArgumentCase> {};

TEST_P(Arguments, AnswerOrRefuseWithoutTouchingTheBoard) {
  const ArgumentCase& c = GetParam();
  ScratchDir dir;
  for (const std::string& input : {kGeneral, kMessages, kEvents, kFileAreas}) dir.Write(input, "");
  dir.Write("Config.Bbs", "old legacy record\r\n");
  DirectoryState before = StateOf(dir.path());
  RunOptions options = WithArguments(c.arguments);
  if (c.to_full_device) options.wrapper = {"sh", "-c", "exec \"$0\" \"$@\" >/dev/full"};
  options.real_pauses = true;

  RunResult run = RunRevertor(dir.path(), options);

  EXPECT_EQ(run.exit_status, c.exit_status);
  EXPECT_EQ(UnexpectedChanges(before, StateOf(dir.path())), "");
  // No pause: the conversion did not start.
  EXPECT_LT(run.seconds - run.waiting_seconds, 0.5);
  EXPECT_EQ(run.output.find(kBannerText), std::string::npos);
  if (c.exit_status == 0) {
    EXPECT_EQ(run.errors, "");
    ASSERT_FALSE(run.output.empty());
    EXPECT_EQ(run.output.back(), '\n');
  } else if (c.to_full_device) {
    EXPECT_EQ(run.errors, "revertor: standard output: No space left on device\n");
  } else {
    EXPECT_EQ(run.output, "");
    EXPECT_EQ(run.errors, "revertor: argument '" + c.not_understood +
                              "' not understood; run revertor with no arguments in the "
                              "board's directory, or see revertor --help\n");
  }
}

INSTANTIATE_TEST_SUITE_P(ConversionRun, Arguments, testing::ValuesIn(kArgumentCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --help names every option; --version gives the name and version, then the
// copyright, the licence and the absence of warranty, as both programs do.
TEST(ConversionRun, HelpNamesTheOptionsAndVersionTheRelease) {
  ScratchDir dir;
  RunResult help = RunRevertor(dir.path(), WithArguments({"--help"}));
  EXPECT_EQ(help.output.rfind("Usage: revertor [-C DIR] [-w]\n"
                              "       revertor [-h | --help | --version]\n",
                              0),
            0u)
      << help.output;
  EXPECT_NE(help.output.find("  -C DIR, --directory=DIR\n"), std::string::npos) << help.output;
  EXPECT_NE(help.output.find("  -w, --watch "), std::string::npos) << help.output;
  EXPECT_NE(help.output.find("  -h, --help "), std::string::npos) << help.output;
  EXPECT_NE(help.output.find("  --version "), std::string::npos) << help.output;
  EXPECT_EQ(RunRevertor(dir.path(), WithArguments({"-h"})).output, help.output);
  RunResult version = RunRevertor(dir.path(), WithArguments({"--version"}));
  EXPECT_EQ(version.output, "revertor " REVERTOR_VERSION
                            "\n"
                            "Copyright (C) 2026 the Revertor developers\n"
                            "License MIT: <https://opensource.org/license/mit>\n"
                            "This is free software: you are free to change and redistribute it.\n"
                            "There is NO WARRANTY, to the extent permitted by law.\n");
  EXPECT_TRUE(dir.Entries().empty());
}

}  // namespace

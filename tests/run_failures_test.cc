// The failure rule, seen from outside: real faults (a read-only or forbidden file, a
// directory in a file's place, a file size limit, a full output, a memory request
// that is refused) end the run with the numbered message directly after the last
// text, the code as exit status, and nothing of the run's products half made.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "harness/as_user.h"
#include "harness/directory_state.h"
#include "harness/failure_transcript.h"
#include "harness/run_revertor.h"
#include "harness/scratch_dir.h"
#include "run_texts.h"

namespace {

const std::vector<std::string> kUpToTheLegacyRecord = {
    kBannerText,    kCreditText,       kReadingGeneral, kReadingMessages,
    kMissingEvents, kMissingFileAreas, kWritingConfig};

// An input file that is present but cannot be opened for reading and writing ends
// the run at its step, before anything is written; old products stay as they were.
struct BlockedInputCase {
  const char* name;
  const char* file;
  const char* blocked_as;  // "directory", "read-only" or "root's"
  std::vector<std::string> texts;
};

const BlockedInputCase kBlockedInputCases[] = {
    {"GeneralSettingsReadOnlyByMode",
     "TarvaCFG.Dat",
     "read-only",
     {kBannerText, kCreditText, kReadingGeneral}},
    {"GeneralSettingsDeniedToTheUser",
     "TarvaCFG.Dat",
     "root's",
     {kBannerText, kCreditText, kReadingGeneral}},
    {"MessageAreasDirectory",
     "MsgCFG.Dat",
     "directory",
     {kBannerText, kCreditText, kReadingGeneral, kReadingMessages}},
    {"EventsReadOnlyByMode",
     "EventCFG.Dat",
     "read-only",
     {kBannerText, kCreditText, kReadingGeneral, kReadingMessages, kReadingEvents}},
};

class BlockedInput : public testing::TestWithParam<BlockedInputCase> {};

TEST_P(BlockedInput, EndsWithAccessDeniedBeforeAnythingIsWritten) {
  const BlockedInputCase& c = GetParam();
  const std::string blocked_as = c.blocked_as;
  if (blocked_as == "root's") {
    SKIP_UNLESS_ROOT();
  }
  ScratchDir dir;
  for (const char* input : {"TarvaCFG.Dat", "MsgCFG.Dat", "EventCFG.Dat", "FileCFG.Dat"}) {
    if (input == std::string(c.file) && blocked_as == "directory") {
      std::filesystem::create_directory(dir / input);
      continue;
    }
    dir.Write(input, "");
    auto mode = input != std::string(c.file) ? 0666 : blocked_as == "read-only" ? 0444 : 0644;
    std::filesystem::permissions(dir / input, std::filesystem::perms(mode));
  }
  dir.Write("Config.Bbs", "old legacy record\r\n");
  dir.Write("Varnolek.Ctl", "old control file\r\n");
  DirectoryState before = StateOf(dir.path());

  RunOptions options;
  if (blocked_as == "root's") options.wrapper = kAsUnprivilegedUser;
  RunResult run = RunRevertor(dir.path(), options);

  ExpectFailureAfter(run, 5, c.texts);
  EXPECT_EQ(UnexpectedChanges(before, StateOf(dir.path())), "");
}

INSTANTIATE_TEST_SUITE_P(RunFailures, BlockedInput, testing::ValuesIn(kBlockedInputCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A legacy record left by an earlier run that this run may not replace.
struct BlockedConfigCase {
  const char* name;
  void (*prepare)(const ScratchDir& dir);
  bool unprivileged;
};

const BlockedConfigCase kBlockedConfigCases[] = {
    // DOS's read-only attribute holds for every user, root included.
    {"ReadOnlyByMode",
     [](const ScratchDir& dir) {
       dir.Write("Config.Bbs", "old legacy record\r\n");
       std::filesystem::permissions(dir / "Config.Bbs", std::filesystem::perms(0444));
     },
     false},
    // Owned by root and not writable by others: denied to an ordinary user.
    {"DeniedToTheUser",
     [](const ScratchDir& dir) {
       dir.Write("Config.Bbs", "old legacy record\r\n");
       std::filesystem::permissions(dir / "Config.Bbs", std::filesystem::perms(0644));
     },
     true},
    {"Directory",
     [](const ScratchDir& dir) { std::filesystem::create_directory(dir / "Config.Bbs"); }, false},
};

class BlockedConfig : public testing::TestWithParam<BlockedConfigCase> {};

TEST_P(BlockedConfig, EndsWithAccessDeniedAndLeavesTheOldRecord) {
  const BlockedConfigCase& c = GetParam();
  if (c.unprivileged) {
    SKIP_UNLESS_ROOT();
  }
  ScratchDir dir;
  dir.Write("TarvaCFG.Dat", "");
  dir.Write("MsgCFG.Dat", "");
  if (c.unprivileged) {
    // The inputs must be open to the user; only the old record is not.
    for (const char* input : {"TarvaCFG.Dat", "MsgCFG.Dat"})
      std::filesystem::permissions(dir / input, std::filesystem::perms(0666));
  }
  c.prepare(dir);
  DirectoryState before = StateOf(dir.path());

  RunOptions options;
  if (c.unprivileged) options.wrapper = kAsUnprivilegedUser;
  RunResult run = RunRevertor(dir.path(), options);

  ExpectFailureAfter(run, 5, kUpToTheLegacyRecord);
  EXPECT_EQ(UnexpectedChanges(before, StateOf(dir.path())), "");
}

INSTANTIATE_TEST_SUITE_P(RunFailures, BlockedConfig, testing::ValuesIn(kBlockedConfigCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A file size limit cuts the write of the legacy record short, as a full disk would:
// a disk write error, and the old record stays as it was.
TEST(RunFailures, FileSizeLimitIsADiskWriteError) {
  ScratchDir dir;
  dir.Write("TarvaCFG.Dat", "");
  dir.Write("MsgCFG.Dat", "");
  dir.Write("Config.Bbs", "old legacy record\r\n");
  DirectoryState before = StateOf(dir.path());

  RunOptions options;
  options.wrapper = {"prlimit", "--fsize=4096"};
  RunResult run = RunRevertor(dir.path(), options);

  EXPECT_EQ(run.signal_number, 0) << "ended by a signal instead of the failure rule";
  ExpectFailureAfter(run, 101, kUpToTheLegacyRecord);
  EXPECT_EQ(UnexpectedChanges(before, StateOf(dir.path())), "");
}

// The console write inside WriteAt is checked like a file operation: an output
// that takes nothing ends the run at its first text, before any file is looked for.
TEST(RunFailures, ConsoleWriteThatFailsEndsTheRun) {
  ScratchDir dir;
  dir.Write("TarvaCFG.Dat", "");
  dir.Write("MsgCFG.Dat", "");
  DirectoryState before = StateOf(dir.path());

  RunOptions options;
  options.wrapper = {"sh", "-c", "exec \"$0\" >/dev/full"};
  RunResult run = RunRevertor(dir.path(), options);

  EXPECT_EQ(run.exit_status, 101) << run.errors;
  EXPECT_LT(run.seconds, 0.5) << "the run went on after its first text failed";
  EXPECT_EQ(UnexpectedChanges(before, StateOf(dir.path())), "");
}

}  // namespace

// Faults of the file system under the run's feet: a real I/O error on a read or a
// write, and an input that is present but gone when it is opened. Each ends the
// run at that file's step with the run-time error message directly after the last
// text, and leaves nothing but complete products behind.
//
// The I/O errors are real: /proc/self/mem, reached through a symbolic link with an
// input's or a product's name, refuses every read and write at offset 0 with EIO,
// since nothing is mapped at address 0. A read fault is device error 11 (code 161),
// a write fault device error 10 (code 160).
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "harness/board_fixture.h"
#include "harness/directory_state.h"
#include "harness/failure_transcript.h"
#include "harness/run_revertor.h"
#include "harness/scratch_dir.h"
#include "run_texts.h"

namespace {

// The transcript of a run with every input present, up to the status line of
// `step` (0 TarvaCFG.Dat .. 3 FileCFG.Dat, 4 Varnolek.Ctl, 5 Config.Bbs).
std::vector<std::string> TextsUpTo(int step) {
  const std::vector<std::string> all = {kReadingGeneral,   kReadingMessages,    kReadingEvents,
                                        kReadingFileAreas, kWritingControlFile, kWritingConfig};
  std::vector<std::string> texts = {kBannerText, kCreditText};
  texts.insert(texts.end(), all.begin(), all.begin() + step + 1);
  return texts;
}

// The line of the board's one file area in Varnolek.Ctl: LongestPath 6, measured
// before the backslash goes, gives 6 - 5 + 3 spaces.
const std::string kListLine = "C:\\UP    7   Uploads\r\n";

// Empty inputs but for one file area, and the products of an earlier run.
void WriteBoard(const ScratchDir& dir) {
  for (const char* input : {"TarvaCFG.Dat", "MsgCFG.Dat", "EventCFG.Dat"}) dir.Write(input, "");
  dir.Write("FileCFG.Dat",
            fixture::FileOf(std::vector<fixture::FileArea>{{"Uploads", "C:\\UP\\", 7}}));
  dir.Write("Config.BBs", "old legacy record\r\n");
  dir.Write("Varnolek.Ctl", "old control file\r\n");
}

void ReplaceByLink(const ScratchDir& dir, const char* name, const char* target) {
  std::filesystem::remove(dir / name);
  std::filesystem::create_symlink(target, dir / name);
}

struct FileFault {
  const char* name;
  const char* file;
  int step;                          // whose status line the failure follows
  std::vector<std::string> written;  // products this run may have finished
};

const FileFault kInputs[] = {
    {"GeneralSettings", "TarvaCFG.Dat", 0, {}},
    {"MessageAreas", "MsgCFG.Dat", 1, {}},
    {"Events", "EventCFG.Dat", 2, {}},
    {"FileAreas", "FileCFG.Dat", 3, {}},
};

class ReadFault : public testing::TestWithParam<FileFault> {};

TEST_P(ReadFault, EndsWithReadFault161AndWritesNothing) {
  const FileFault& c = GetParam();
  ScratchDir dir;
  WriteBoard(dir);
  ReplaceByLink(dir, c.file, "/proc/self/mem");
  DirectoryState before = StateOf(dir.path());

  RunResult run = RunRevertor(dir.path());

  ExpectFailureAfter(run, 161, TextsUpTo(c.step));
  EXPECT_EQ(UnexpectedChanges(before, StateOf(dir.path())), "");
}

INSTANTIATE_TEST_SUITE_P(DeviceFaults, ReadFault, testing::ValuesIn(kInputs),
                         [](const auto& info) { return std::string(info.param.name); });

const FileFault kProducts[] = {
    {"ControlFile", "Varnolek.Ctl", 4, {}},
    {"LegacyConfig", "Config.BBs", 5, {"Varnolek.Ctl"}},
};

class WriteFault : public testing::TestWithParam<FileFault> {};

TEST_P(WriteFault, EndsWithWriteFault160) {
  const FileFault& c = GetParam();
  ScratchDir dir;
  WriteBoard(dir);
  ReplaceByLink(dir, c.file, "/proc/self/mem");
  DirectoryState before = StateOf(dir.path());

  RunResult run = RunRevertor(dir.path());

  ExpectFailureAfter(run, 160, TextsUpTo(c.step));
  EXPECT_EQ(UnexpectedChanges(before, StateOf(dir.path()), c.written), "");
  if (!c.written.empty()) {
    std::vector<std::uint8_t> list = dir.Read("Varnolek.Ctl");
    EXPECT_EQ(std::string(list.begin(), list.end()), kListLine);
  }
}

INSTANTIATE_TEST_SUITE_P(DeviceFaults, WriteFault, testing::ValuesIn(kProducts),
                         [](const auto& info) { return std::string(info.param.name); });

// Present at the presence test, gone at the open: a symbolic link whose file does
// not exist matches the directory search but cannot be opened.
class VanishedInput : public testing::TestWithParam<FileFault> {};

TEST_P(VanishedInput, EndsWithFileNotFoundAndWritesNothing) {
  const FileFault& c = GetParam();
  ScratchDir dir;
  WriteBoard(dir);
  ReplaceByLink(dir, c.file, "gone.Dat");
  DirectoryState before = StateOf(dir.path());

  RunResult run = RunRevertor(dir.path());

  ExpectFailureAfter(run, 2, TextsUpTo(c.step));
  EXPECT_EQ(UnexpectedChanges(before, StateOf(dir.path())), "");
}

INSTANTIATE_TEST_SUITE_P(DeviceFaults, VanishedInput, testing::ValuesIn(kInputs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

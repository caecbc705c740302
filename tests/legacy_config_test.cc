// SPDX-License-Identifier: MIT
// Config.Bbs as the writer leaves it on disk: always 9711 bytes, an old file
// replaced whole with its mode and owner kept, links kept, and a file written in
// place where no temporary file can be made, keeping its old bytes when that write
// fails. Every other way the write can fail is tested with the other file faults
// (run_failures_test.cc).

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "harness/as_user.h"
#include "harness/board_fixture.h"
#include "harness/directory_state.h"
#include "harness/failure_transcript.h"
#include "harness/legacy_expectation.h"
#include "harness/run_revertor.h"
#include "harness/run_texts.h"
#include "harness/scratch_dir.h"
#include "harness/small_disk.h"
#include "harness/trial_board.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

RunOptions Wrapped(const std::vector<std::string>& wrapper) {
  RunOptions options;
  options.wrapper = wrapper;
  return options;
}

// A board of one listed file area, its input files open to every user.
void WriteSmallBoard(const fs::path& directory) {
  fixture::WriteInputs(
      directory, {.file_areas = fixture::FileOf({fixture::FileArea{"Uploads", "C:\\UP\\", 7}})});
  for (const char* name : {fixture::kGeneralSettingsFile, fixture::kMessageAreaFile,
                           fixture::kEventFile, fixture::kFileAreaFile})
    fs::permissions(directory / name, fs::perms(0666));
}

// The path is measured as C:\UP\ (6) before its backslash goes: four spaces.
const std::string kSmallList = "C:\\UP    7   Uploads\r\n";

using fixture::Bytes;

void ExpectNewConfig(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                  std::istreambuf_iterator<char>()};
  EXPECT_EQ(fixture::Differences(fixture::ConfigOfZeroBoard(true), bytes), "") << path;
}

mode_t ModeOf(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(LegacyConfigFile, LongerOldFileIsReplacedWhole) {
  ScratchDir dir;
  WriteSmallBoard(dir.path());
  dir.Write(fixture::kLegacyConfigFile, std::vector<std::uint8_t>(12000, 0xEE));

  RunResult run = RunRevertor(dir.path());

  ASSERT_EQ(run.exit_status, 0) << run.output;
  ExpectNewConfig(dir / fixture::kLegacyConfigFile);
}

// The replacement keeps the old file's permission bits and owner; a new file gets
// the usual ones.
TEST(LegacyConfigFile, ReplacementKeepsModeAndOwner) {
  ScratchDir dir;
  WriteSmallBoard(dir.path());
  dir.Write(fixture::kLegacyConfigFile, "old");
  chmod((dir / fixture::kLegacyConfigFile).c_str(), 0640);
  ASSERT_EQ(chown((dir / fixture::kLegacyConfigFile).c_str(), kNobody, kNobody), 0);

  RunResult run = RunRevertor(dir.path());

  ASSERT_EQ(run.exit_status, 0) << run.output;
  ExpectNewConfig(dir / fixture::kLegacyConfigFile);
  EXPECT_EQ(ModeOf(dir / fixture::kLegacyConfigFile), 0640u);
  struct stat info {};
  stat((dir / fixture::kLegacyConfigFile).c_str(), &info);
  EXPECT_EQ(info.st_uid, kNobody);
  mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(ModeOf(dir / fixture::kControlFile), 0666u & ~mask);
}

TEST(LegacyConfigFile, SymbolicLinkSurvivesAndItsFileIsReplaced) {
  ScratchDir dir;
  WriteSmallBoard(dir.path());
  fs::create_directory(dir / "store");
  dir.Write("store/legacy.bin", "old");
  fs::create_symlink("store/legacy.bin", dir / fixture::kLegacyConfigFile);

  RunResult run = RunRevertor(dir.path());

  ASSERT_EQ(run.exit_status, 0) << run.output;
  EXPECT_TRUE(fs::is_symlink(dir / fixture::kLegacyConfigFile));
  ExpectNewConfig(dir / "store/legacy.bin");
  EXPECT_EQ(fs::directory_iterator(dir / "store")->path().filename(), "legacy.bin");
}

// A file with a second name is written in place, so both names see the new record.
// (Its directory is the running user's alone, as the rule for hard links wants.)
TEST(LegacyConfigFile, HardLinkedFileIsWrittenInPlace) {
  ScratchDir dir;
  fs::permissions(dir.path(), fs::perms(0755));
  WriteSmallBoard(dir.path());
  dir.Write(fixture::kLegacyConfigFile, std::vector<std::uint8_t>(12000, 0xEE));
  fs::create_hard_link(dir / fixture::kLegacyConfigFile, dir / "Backup.Bbs");

  RunResult run = RunRevertor(dir.path());

  ASSERT_EQ(run.exit_status, 0) << run.output;
  ExpectNewConfig(dir / fixture::kLegacyConfigFile);
  ExpectNewConfig(dir / "Backup.Bbs");
  EXPECT_EQ(fs::hard_link_count(dir / "Backup.Bbs"), 2u);
}

// A file size limit of exactly the record's 9711 bytes lets the record be written,
// whether it replaces the old file or rewrites it in place (a second name).
class AtTheSizeLimit : public testing::TestWithParam<bool> {};

TEST_P(AtTheSizeLimit, RecordOfExactlyTheLimitIsWritten) {
  const bool in_place = GetParam();
  ScratchDir dir;
  fs::permissions(dir.path(), fs::perms(0755));
  WriteSmallBoard(dir.path());
  dir.Write(fixture::kLegacyConfigFile, std::vector<std::uint8_t>(100, 0xEE));
  if (in_place) fs::create_hard_link(dir / fixture::kLegacyConfigFile, dir / "Backup.Bbs");
  RunOptions options;
  options.wrapper = {"prlimit", "--fsize=" + std::to_string(fixture::kLegacyConfigSize)};

  RunResult run = RunRevertor(dir.path(), options);

  ASSERT_EQ(run.exit_status, 0) << run.output;
  ExpectNewConfig(dir / fixture::kLegacyConfigFile);
  EXPECT_EQ(fs::hard_link_count(dir / fixture::kLegacyConfigFile), in_place ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(LegacyConfigFile, AtTheSizeLimit, testing::Bool(),
                         [](const auto& info) { return info.param ? "InPlace" : "Replaced"; });

// Where no temporary file can be made but the files may be written, both products
// are written in place.
TEST(LegacyConfigFile, UnwritableDirectoryWithWritableFilesIsWrittenInPlace) {
  SKIP_UNLESS_ROOT();
  ScratchDir dir;
  fs::path board = dir / "board";
  fs::create_directory(board);
  WriteSmallBoard(board);
  fixture::WriteFile(board / fixture::kLegacyConfigFile, Bytes("old config"));
  fixture::WriteFile(board / fixture::kControlFile, Bytes("old list"));
  fs::permissions(board / fixture::kLegacyConfigFile, fs::perms(0666));
  fs::permissions(board / fixture::kControlFile, fs::perms(0666));
  fs::permissions(board, fs::perms(0755));

  RunResult run = RunRevertor(board, Wrapped(kAsUnprivilegedUser));

  ASSERT_EQ(run.exit_status, 0) << run.output;
  ExpectNewConfig(board / fixture::kLegacyConfigFile);
  std::ifstream list(board / fixture::kControlFile, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(list), {}), kSmallList);
}

// A product written in place whose rewrite is cut short, run as the board's account:
// the run ends with 101 at that product's step, and the old file keeps every byte
// under every name it has. The cut comes from a file size limit (dash's `ulimit -f
// 4`, 2048 bytes; the run ignores SIGXFSZ), under which the new control file (8600
// bytes) and Config.Bbs (9711) both fall, as does the old Config.Bbs but not the old
// list; or from a full disk: a small file system filled up, where the new list needs
// more room than the old one holds, also where the room cannot be reserved (strace
// makes fallocate fail as on a file system that lacks it) and the part beyond the old
// end has to be written first.
enum class Cut { kSizeLimit, kFullDisk, kFullDiskWithoutReservation };

struct InPlaceCutShortCase {
  const char* name;
  bool read_only_directory;  // otherwise the product has a second name
  bool with_file_areas;      // otherwise Config.Bbs is the only product
  Cut cut;
};

const InPlaceCutShortCase kInPlaceCutShort[] = {
    {"ControlFileInAReadOnlyDirectory", true, true, Cut::kSizeLimit},
    {"ConfigInAReadOnlyDirectory", true, false, Cut::kSizeLimit},
    {"HardLinkedControlFile", false, true, Cut::kSizeLimit},
    {"HardLinkedConfig", false, false, Cut::kSizeLimit},
    {"ControlFileInAReadOnlyDirectoryOnAFullDisk", true, true, Cut::kFullDisk},
    {"HardLinkedControlFileOnAFullDisk", false, true, Cut::kFullDisk},
    {"HardLinkedControlFileOnAFullDiskWithoutReservation", false, true,
     Cut::kFullDiskWithoutReservation},
};

class InPlaceCutShort : public testing::TestWithParam<InPlaceCutShortCase> {};

TEST_P(InPlaceCutShort, KeepsTheOldBytes) {
  const InPlaceCutShortCase& c = GetParam();
  SKIP_UNLESS_ROOT();
  ScratchDir dir;
  fs::path board = dir / "board";
  fs::create_directory(board);
  SmallDisk disk(board);
  const bool full_disk = c.cut != Cut::kSizeLimit;
  if (full_disk && !disk.mounted())
    GTEST_SKIP() << "mounting a small file system needs CAP_SYS_ADMIN";
  if (c.cut == Cut::kFullDiskWithoutReservation && std::system("strace -V >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "strace is not installed";
  trial::WriteBoard(board);
  if (!c.with_file_areas) fs::remove(board / fixture::kFileAreaFile);
  const char* product = c.with_file_areas ? fixture::kControlFile : fixture::kLegacyConfigFile;
  if (!c.read_only_directory) fs::create_hard_link(board / product, board / "Backup");
  if (full_disk) FillUp(board, "Filler");
  for (const auto& entry : fs::directory_iterator(board))
    ASSERT_EQ(chown(entry.path().c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(chown(board.c_str(), kNobody, kNobody), 0);
  fs::permissions(board, fs::perms(c.read_only_directory ? 0555 : 0755));
  DirectoryState before = StateOf(board);

  std::vector<std::string> wrapper = kAsUnprivilegedUser;
  if (c.cut == Cut::kSizeLimit)
    wrapper.insert(wrapper.end(), {"sh", "-c", "ulimit -f 4 && exec \"$0\""});
  RunOptions options = Wrapped(wrapper);
  if (c.cut == Cut::kFullDiskWithoutReservation) {
    options.wrapper.insert(options.wrapper.begin(),
                           {"strace", "-qq", "-o", "/dev/null", "-e", "trace=fallocate", "-e",
                            "inject=fallocate:error=EOPNOTSUPP"});
    // LeakSanitizer cannot work in a traced process.
    options.environment.push_back("ASAN_OPTIONS=detect_leaks=0");
  }
  RunResult run = RunRevertor(board, options);

  std::vector<std::string> texts = {kBannerText, kCreditText, kReadingGeneral, kReadingMessages,
                                    kReadingEvents};
  if (c.with_file_areas)
    texts.insert(texts.end(), {kReadingFileAreas, kWritingControlFile});
  else
    texts.insert(texts.end(), {kMissingFileAreas, kWritingConfig});
  ExpectFailureAfter(run, 101, texts);
  EXPECT_EQ(UnexpectedChanges(before, StateOf(board)), "");
}

INSTANTIATE_TEST_SUITE_P(InPlace, InPlaceCutShort, testing::ValuesIn(kInPlaceCutShort),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// SPDX-License-Identifier: MIT
// A board on a file system that matches names without regard to case (FAT, mounted
// through FUSE by fusefat): an old product spelt CONFIG.BBS is found under the
// program's own spelling Config.BBs, and is replaced under the spelling it already
// has, as the manual page says. Before, it came out as Config.BBs. The file system
// makes no files without a name, so the run takes the temporary-name path there.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "harness/board_fixture.h"
#include "harness/legacy_expectation.h"
#include "harness/run_revertor.h"
#include "harness/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// A FAT image made in `scratch` and mounted by fusefat for the life of the object.
class FatBoard {
 public:
  explicit FatBoard(const ScratchDir& scratch) : mount_point_(scratch / "board") {
    fs::create_directory(mount_point_);
    fs::path image = scratch / "board.img";
    std::string make = "truncate -s 8M " + Quoted(image) + " && mkfs.fat " + Quoted(image) +
                       " >/dev/null 2>&1 && fusefat -o rw+ " + Quoted(image) + " " +
                       Quoted(mount_point_) + " >/dev/null 2>&1";
    mounted_ = std::system(make.c_str()) == 0;
  }
  ~FatBoard() {
    if (mounted_) umount2(mount_point_.c_str(), MNT_DETACH);
  }
  FatBoard(const FatBoard&) = delete;
  FatBoard& operator=(const FatBoard&) = delete;

  bool mounted() const { return mounted_; }
  const fs::path& path() const { return mount_point_; }

 private:
  fs::path mount_point_;
  bool mounted_ = false;
};

std::vector<std::string> Names(const fs::path& directory) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(CaseInsensitiveNames, ProductIsReplacedUnderTheSpellingItHas) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting through FUSE needs root here";
  if (std::system("command -v mkfs.fat >/dev/null && command -v fusefat >/dev/null") != 0)
    GTEST_SKIP() << "mkfs.fat and fusefat are not installed (packages dosfstools, fusefat)";
  ScratchDir scratch;
  FatBoard board(scratch);
  if (!board.mounted()) GTEST_SKIP() << "FUSE does not work here (no /dev/fuse, or no mount)";
  fixture::WriteInputs(board.path(), {});
  fixture::WriteFile(board.path() / "CONFIG.BBS", {'o', 'l', 'd'});
  fixture::WriteFile(board.path() / "VARNOLEK.CTL", {'o', 'l', 'd'});

  RunResult run = RunRevertor(board.path());

  ASSERT_EQ(run.exit_status, 0) << run.output << run.errors;
  EXPECT_EQ(Names(board.path()),
            (std::vector<std::string>{"CONFIG.BBS", "EventCFG.Dat", "FileCFG.Dat", "MsgCFG.Dat",
                                      "TarvaCFG.Dat", "VARNOLEK.CTL"}));
  std::ifstream config(board.path() / "CONFIG.BBS", std::ios::binary);
  std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(config),
                                  std::istreambuf_iterator<char>()};
  EXPECT_EQ(fixture::Differences(fixture::ConfigOfZeroBoard(true), bytes), "");
}

}  // namespace

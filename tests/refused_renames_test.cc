// SPDX-License-Identifier: MIT
// Directories and mounts where a new file cannot be renamed over a product: an
// append-only directory (chattr +a), which takes new names but never lets one go,
// and a product that is itself a bind mount, which a rename cannot replace (EBUSY).
// The products are written in place there, under their own names, and a product
// that does not exist yet is created under its own name; the run finishes and no
// temporary name is left behind. Before, the run ended with 5 and left a temporary
// file nobody could remove (append-only), or ended with 162 (bind mount).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness/bind_mount.h"
#include "harness/board_fixture.h"
#include "harness/folder_flags.h"
#include "harness/run_revertor.h"
#include "harness/scratch_dir.h"
#include "harness/trial_board.h"

namespace {

namespace fs = std::filesystem;

ino_t InodeOf(const fs::path& file) {
  struct stat info {};
  stat(file.c_str(), &info);
  return info.st_ino;
}

void ExpectBothProductsComplete(const fs::path& board) {
  EXPECT_EQ(
      trial::ProductState(board / "Varnolek.Ctl", trial::OldControlFile(), trial::NewControlFile()),
      "complete");
  EXPECT_EQ(trial::ProductState(board / "Config.BBs", trial::OldConfig(), trial::NewConfig()),
            "complete");
  EXPECT_EQ(trial::StrayEntries(board), std::vector<std::string>{});
}

struct AppendOnlyCase {
  const char* name;
  bool old_products;
};

const AppendOnlyCase kAppendOnlyCases[] = {
    {"WithTheProductsOfAnEarlierRun", true},
    {"WithoutProducts", false},
};

class AppendOnlyDirectory : public testing::TestWithParam<AppendOnlyCase> {};

TEST_P(AppendOnlyDirectory, GetsItsProductsUnderTheirOwnNames) {
  const AppendOnlyCase& c = GetParam();
  if (geteuid() != 0) GTEST_SKIP() << "chattr +a needs root";
  ScratchDir board;
  trial::WriteBoard(board.path());
  if (!c.old_products) {
    fs::remove(board / "Config.BBs");
    fs::remove(board / "Varnolek.Ctl");
  }
  ino_t config_inode = InodeOf(board / "Config.BBs");
  AppendOnly append_only(board.path());
  if (!append_only.done())
    GTEST_SKIP() << "the file system of " << board.path() << " has no append-only directories";

  RunResult run = RunRevertor(board.path());

  ASSERT_EQ(run.exit_status, 0) << run.output << run.errors;
  ExpectBothProductsComplete(board.path());
  if (c.old_products) {
    EXPECT_EQ(InodeOf(board / "Config.BBs"), config_inode) << "not written in place";
  }
}

INSTANTIATE_TEST_SUITE_P(RefusedRenames, AppendOnlyDirectory, testing::ValuesIn(kAppendOnlyCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Config.Bbs is another file mounted over the name; the run writes that file.
TEST(RefusedRenames, BindMountedProductIsWrittenInPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "a bind mount needs root";
  ScratchDir board;
  ScratchDir elsewhere;
  trial::WriteBoard(board.path());
  fixture::WriteFile(elsewhere / "Config.BBs", trial::OldConfig());
  BindMount mounted(elsewhere / "Config.BBs", board / "Config.BBs");
  if (!mounted.done()) GTEST_SKIP() << "mount --bind is not allowed here";

  RunResult run = RunRevertor(board.path());

  ASSERT_EQ(run.exit_status, 0) << run.output << run.errors;
  ExpectBothProductsComplete(board.path());
  EXPECT_EQ(trial::ProductState(elsewhere / "Config.BBs", trial::OldConfig(), trial::NewConfig()),
            "complete");
}

}  // namespace

// SPDX-License-Identifier: MIT
// The ways of replacing a product that a plain run on this machine never takes:
// a file system without files that have no name (the preloaded refuse_tmpfile
// makes O_TMPFILE fail as there), where the new file has a temporary name from the
// start; and a kernel that lets only root name a file by its handle alone
// (linkat with AT_EMPTY_PATH, made to fail by strace), where it is named through
// /proc/self/fd instead. Each run finishes with both products whole; a run that
// fails on the fallback path (a failed sync, a file size limit) ends with its code,
// keeps the old product and leaves no temporary file behind.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "harness/as_user.h"
#include "harness/injected_calls.h"
#include "harness/run_revertor.h"
#include "harness/scratch_dir.h"
#include "harness/trial_board.h"

namespace {

namespace fs = std::filesystem;

struct FallbackCase {
  const char* name;
  bool without_unnamed_files;      // O_TMPFILE refused
  std::vector<std::string> under;  // what the run is started under
  bool as_board_account;           // the board is the account's, and so is the run
  int exit_status;
};

std::vector<std::string> AsAccount(std::vector<std::string> then) {
  std::vector<std::string> command = kAsUnprivilegedUser;
  command.insert(command.end(), then.begin(), then.end());
  return command;
}

const FallbackCase kFallbacks[] = {
    {"WithoutUnnamedFiles", true, {}, false, 0},
    {"WithoutUnnamedFilesAsTheBoardsAccount", true, {}, true, 0},
    // The list's fsync is the run's first.
    {"WithoutUnnamedFilesFailedSync", true, InjectedBy("fsync:error=EIO:when=1"), false, 160},
    {"WithoutUnnamedFilesCutShort", true, {"prlimit", "--fsize=4096"}, false, 101},
    // The first naming of each product by its handle alone is refused, not the one
    // through /proc/self/fd after it.
    {"NamingByHandleRefused", false, AsAccount(InjectedBy("linkat:error=ENOENT:when=1+2")), true,
     0},
    // The list is named through /proc/self/fd, then the rename over the old one fails.
    {"NamingByHandleRefusedFailedRename", false,
     AsAccount({"strace", "-qq", "-o", "/dev/null", "-e", "trace=linkat,renameat", "-e",
                "inject=linkat:error=ENOENT:when=1", "-e", "inject=renameat:error=EIO:when=1"}),
     true, 162},
};

class Fallback : public testing::TestWithParam<FallbackCase> {};

TEST_P(Fallback, FinishesOrFailsLeavingNothingBehind) {
  const FallbackCase& c = GetParam();
  if (c.as_board_account) {
    SKIP_UNLESS_ROOT();
  }
  if (!StraceIsThere()) GTEST_SKIP() << "strace is not installed";
  ScratchDir scratch;
  fs::path board = scratch / "board";
  fs::create_directory(board);
  trial::WriteBoard(board);
  if (c.as_board_account) {
    ASSERT_EQ(std::system(("chown -R 65534:65534 '" + board.string() + "'").c_str()), 0);
  }
  fs::path log = scratch / "refusals";
  RunOptions options;
  options.wrapper = c.under;
  // LeakSanitizer cannot work in a traced process.
  options.environment = {"ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"};
  if (c.without_unnamed_files) {
    options.environment.push_back("LD_PRELOAD=" REVERTOR_REFUSE_TMPFILE);
    options.environment.push_back("REVERTOR_TEST_TMPFILE_LOG=" + log.string());
  }

  RunResult run = RunRevertor(board, options);

  EXPECT_EQ(run.exit_status, c.exit_status) << run.output << run.errors;
  EXPECT_EQ(trial::StrayEntries(board), std::vector<std::string>{});
  if (c.without_unnamed_files) {
    std::ifstream in(log);
    std::string refusals{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(refusals, "") << "no file without a name was asked for";
  }
  std::string list =
      trial::ProductState(board / "Varnolek.Ctl", trial::OldControlFile(), trial::NewControlFile());
  std::string config =
      trial::ProductState(board / "Config.BBs", trial::OldConfig(), trial::NewConfig());
  EXPECT_EQ(list, c.exit_status == 0 ? "complete" : "as before");
  EXPECT_EQ(config, c.exit_status == 0 ? "complete" : "as before");
}

INSTANTIATE_TEST_SUITE_P(ReplacementFallbacks, Fallback, testing::ValuesIn(kFallbacks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

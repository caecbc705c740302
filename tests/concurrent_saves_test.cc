// SPDX-License-Identifier: MIT
// A board program that saves one of the run's files while the run looks at it:
// another file is renamed over the name between the run's lookup of the name and
// its look at the file, which strace makes a window of two seconds by holding back
// the run's status call on the name. The run walks the name again, finds the new
// file, which passes every rule, and finishes with both products whole; nothing is
// left behind. Before, the run saw the old file with no name left and ended with 5.
// A name that keeps changing still ends the run with 5.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/board_fixture.h"
#include "harness/failure_transcript.h"
#include "harness/run_revertor.h"
#include "harness/run_texts.h"
#include "harness/scratch_dir.h"
#include "harness/trial_board.h"

namespace {

namespace fs = std::filesystem;

// Saves `saved` over `name` in `board` every 100 ms, as a board program does (a new
// file renamed over the old), until the object goes.
class SavingProgram {
 public:
  SavingProgram(const fs::path& board, const std::string& name, const fs::path& saved,
                const fs::path& stop)
      : stop_(stop) {
    std::string script = "cd '" + board.string() + "' && while [ ! -e '" + stop.string() +
                         "' ]; do cp '" + saved.string() + "' .saving && mv .saving '" + name +
                         "'; sleep 0.1; done";
    pid_ = fork();
    if (pid_ == 0) {
      execlp("sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~SavingProgram() {
    if (pid_ <= 0) return;
    fixture::WriteFile(stop_, {});
    waitpid(pid_, nullptr, 0);
  }
  SavingProgram(const SavingProgram&) = delete;
  SavingProgram& operator=(const SavingProgram&) = delete;

 private:
  fs::path stop_;
  pid_t pid_ = -1;
};

struct SavedFileCase {
  const char* name;
  const char* file;
  // Which status calls on the name strace holds back: the first (the walk's look at
  // what it found), or every one, so that each walk again sees a new file.
  const char* injection;
  int exit_status;
  // The board's name for `file`, where it is root's link to it, so that the input is
  // walked rather than opened at once as a plain file.
  const char* linked_as = nullptr;
};

const SavedFileCase kSavedFiles[] = {
    {"GeneralSettingsSavedMeanwhile", "TarvaCFG.Dat", "inject=statx:delay_enter=2000000:when=1", 0},
    {"ConfigSavedMeanwhile", "Config.BBs", "inject=statx:delay_enter=2000000:when=1", 0},
    // A name that keeps changing, walk after walk, ends the run after a few walks.
    {"ConfigSavedAtEveryLook", "Config.BBs", "inject=statx:delay_enter=400000", 5},
    {"LinkedGeneralSettingsSavedAtEveryLook", "data/TarvaCFG.Dat",
     "inject=statx:delay_enter=400000", 5, "TarvaCFG.Dat"},
};

class SavedMeanwhile : public testing::TestWithParam<SavedFileCase> {};

TEST_P(SavedMeanwhile, IsWalkedAgainAndTheRunFinishes) {
  const SavedFileCase& c = GetParam();
  if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  ScratchDir board;
  ScratchDir program;
  trial::WriteBoard(board.path());
  if (c.linked_as != nullptr) {
    fs::create_directory(board.path() / fs::path(c.file).parent_path());
    fs::rename(board / c.linked_as, board / c.file);
    fs::create_symlink(c.file, board / c.linked_as);
  }
  // The program saves what the name holds already: the run's products stay known.
  fs::copy_file(board / c.file, program / "saved");
  RunOptions options;
  options.wrapper = {"strace", "-qq", "-o",          "/dev/null", "-P",
                     c.file,   "-e",  "trace=statx", "-e",        c.injection};
  // LeakSanitizer cannot work in a traced process.
  options.environment = {"ASAN_OPTIONS=detect_leaks=0"};
  RunResult run;
  {
    SavingProgram saving(board.path(), c.file, program / "saved", program / "stop");
    run = RunRevertor(board.path(), options);
  }

  ASSERT_EQ(run.exit_status, c.exit_status) << run.output << run.errors;
  // A run that stops at an input writes nothing.
  const bool at_config = c.file == std::string("Config.BBs");
  const bool writes = c.exit_status == 0 || at_config;
  EXPECT_EQ(
      trial::ProductState(board / "Varnolek.Ctl", trial::OldControlFile(), trial::NewControlFile()),
      writes ? "complete" : "as before");
  // The program's last save may come after the run's.
  std::string config =
      trial::ProductState(board / "Config.BBs", trial::OldConfig(), trial::NewConfig());
  EXPECT_TRUE((c.exit_status == 0 && config == "complete") ||
              (at_config && config == "as before") || (!writes && config == "as before"))
      << config;
}

INSTANTIATE_TEST_SUITE_P(ConcurrentSaves, SavedMeanwhile, testing::ValuesIn(kSavedFiles),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// SPDX-License-Identifier: MIT
// The failure rule, seen from outside: each input and each product made unusable in
// turn by a real fault ends the run at that file's step with the numbered message
// directly after the last text and the code as exit status, and leaves nothing of
// the run's products half made: the product written before the failing one is
// complete, every other entry of the directory is as it was, and no temporary file
// is left. An output that takes nothing ends the run at its first text.
//
// The faults:
//   - read-only by mode: DOS's read-only attribute holds for every user, root
//     included, and the inputs are opened for writing too (5);
//   - denied to the user: owned by root and not writable by others, with the run
//     as the unprivileged user (5);
//   - a directory in the file's place (5);
//   - a file size limit that cuts the product's write short, as a full disk would;
//     the run ignores SIGXFSZ, so the write reports it (101);
//   - a device error: /proc/self/mem, reached through a symbolic link with the
//     file's name, refuses every read and write at offset 0 with EIO, since nothing
//     is mapped at address 0: device error 11 on a read (161), 10 on a write (160);
//   - vanished: a symbolic link whose file does not exist matches the directory
//     search but cannot be opened (2);
//   - a refused rename: in a sticky directory (mode 1777) an old Config.BBs that
//     the unprivileged user may write but that belongs to a third user may not be
//     replaced (5);
//   - a FIFO or a socket in the file's place, on which the run must not wait for a
//     writer or a reader: it ends within a second of the file's step (5).
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <set>
#include <string>
#include <vector>

#include "harness/as_user.h"
#include "harness/directory_state.h"
#include "harness/failure_transcript.h"
#include "harness/run_revertor.h"
#include "harness/run_texts.h"
#include "harness/scratch_dir.h"
#include "harness/trial_board.h"

namespace {

namespace fs = std::filesystem;

enum class Fault {
  kReadOnlyByMode,
  kDeniedToTheUser,
  kDirectory,
  kSizeLimit,
  kDeviceError,
  kVanished,
  kInjected,
  kFifo,
  kSocket
};

struct FileFault {
  const char* name;
  const char* file;
  Fault fault;
  int code;
  // For kSizeLimit: the largest file the run may write. The trial board's list is
  // 8600 bytes and its Config.Bbs 9711.
  int size_limit = 0;
  // For kInjected: the system call that strace makes fail, how, and at which call
  // ("fsync:error=EIO:when=1").
  const char* injection = "";
};

const FileFault kFileFaults[] = {
    {"GeneralSettingsReadOnlyByMode", "TarvaCFG.Dat", Fault::kReadOnlyByMode, 5},
    {"GeneralSettingsDeniedToTheUser", "TarvaCFG.Dat", Fault::kDeniedToTheUser, 5},
    {"GeneralSettingsDirectory", "TarvaCFG.Dat", Fault::kDirectory, 5},
    {"GeneralSettingsDeviceError", "TarvaCFG.Dat", Fault::kDeviceError, 161},
    {"GeneralSettingsVanished", "TarvaCFG.Dat", Fault::kVanished, 2},
    {"GeneralSettingsFifo", "TarvaCFG.Dat", Fault::kFifo, 5},
    {"MessageAreasDirectory", "MsgCFG.Dat", Fault::kDirectory, 5},
    {"MessageAreasDeviceError", "MsgCFG.Dat", Fault::kDeviceError, 161},
    {"MessageAreasVanished", "MsgCFG.Dat", Fault::kVanished, 2},
    {"MessageAreasFifo", "MsgCFG.Dat", Fault::kFifo, 5},
    {"MessageAreasSocket", "MsgCFG.Dat", Fault::kSocket, 5},
    {"EventsReadOnlyByMode", "EventCFG.Dat", Fault::kReadOnlyByMode, 5},
    {"EventsDirectory", "EventCFG.Dat", Fault::kDirectory, 5},
    {"EventsDeviceError", "EventCFG.Dat", Fault::kDeviceError, 161},
    {"EventsVanished", "EventCFG.Dat", Fault::kVanished, 2},
    {"EventsFifo", "EventCFG.Dat", Fault::kFifo, 5},
    {"FileAreasDirectory", "FileCFG.Dat", Fault::kDirectory, 5},
    {"FileAreasDeviceError", "FileCFG.Dat", Fault::kDeviceError, 161},
    {"FileAreasVanished", "FileCFG.Dat", Fault::kVanished, 2},
    {"FileAreasFifo", "FileCFG.Dat", Fault::kFifo, 5},
    {"ControlFileReadOnlyByMode", "Varnolek.Ctl", Fault::kReadOnlyByMode, 5},
    {"ControlFileDirectory", "Varnolek.Ctl", Fault::kDirectory, 5},
    // Cut short after some of its pieces have been written.
    {"ControlFileCutShortByTheSizeLimit", "Varnolek.Ctl", Fault::kSizeLimit, 101, 4096},
    {"ControlFileDeviceError", "Varnolek.Ctl", Fault::kDeviceError, 160},
    {"ControlFileFifo", "Varnolek.Ctl", Fault::kFifo, 5},
    {"LegacyConfigReadOnlyByMode", "Config.BBs", Fault::kReadOnlyByMode, 5},
    {"LegacyConfigDeniedToTheUser", "Config.BBs", Fault::kDeniedToTheUser, 5},
    {"LegacyConfigDirectory", "Config.BBs", Fault::kDirectory, 5},
    {"LegacyConfigCutShortByTheSizeLimit", "Config.BBs", Fault::kSizeLimit, 101, 9000},
    {"LegacyConfigDeviceError", "Config.BBs", Fault::kDeviceError, 160},
    // The run's first rename is the list's, its first fsync the list's, its first
    // change of mode that of the new list.
    {"LegacyConfigRenameRefused", "Config.BBs", Fault::kInjected, 5, 0,
     "renameat:error=EPERM:when=2"},
    {"ControlFileSyncFails", "Varnolek.Ctl", Fault::kInjected, 160, 0, "fsync:error=EIO:when=1"},
    {"ControlFileModeRefused", "Varnolek.Ctl", Fault::kInjected, 5, 0, "fchmod:error=EPERM:when=1"},
    {"LegacyConfigFifo", "Config.BBs", Fault::kFifo, 5},
    {"LegacyConfigSocket", "Config.BBs", Fault::kSocket, 5},
};

void ReplaceByLink(const ScratchDir& dir, const std::string& name, const char* target) {
  fs::remove(dir / name);
  fs::create_symlink(target, dir / name);
}

void MakeSocket(const fs::path& path) {
  int listener = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(listener, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(path.string().size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, path.c_str());
  ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
  close(listener);
}

// A run that waits is cut off, so that it fails the test instead of stalling it.
const std::vector<std::string> kCutOffAfter20Seconds = {"timeout", "-s", "KILL", "20"};

// Makes `c.file` of the trial board in `dir` unusable; the options the run needs.
RunOptions Prepare(const ScratchDir& dir, const FileFault& c) {
  RunOptions options;
  switch (c.fault) {
    case Fault::kReadOnlyByMode:
      fs::permissions(dir / c.file, fs::perms(0444));
      break;
    case Fault::kDeniedToTheUser:
      // Every other entry is open to the user; only this file is not.
      for (const FileStep& step : kFileSteps) fs::permissions(dir / step.file, fs::perms(0666));
      fs::permissions(dir / c.file, fs::perms(0644));
      options.wrapper = kAsUnprivilegedUser;
      break;
    case Fault::kDirectory:
      fs::remove(dir / c.file);
      fs::create_directory(dir / c.file);
      break;
    case Fault::kSizeLimit:
      options.wrapper = {"prlimit", "--fsize=" + std::to_string(c.size_limit)};
      break;
    case Fault::kDeviceError:
      ReplaceByLink(dir, c.file, "/proc/self/mem");
      break;
    case Fault::kVanished:
      ReplaceByLink(dir, c.file, "gone.Dat");
      break;
    case Fault::kInjected: {
      std::string call = c.injection;
      call = call.substr(0, call.find(':'));
      options.wrapper = {"strace", "-qq",           "-o", "/dev/null",
                         "-e",     "trace=" + call, "-e", std::string("inject=") + c.injection};
      // LeakSanitizer cannot work in a traced process.
      options.environment = {"ASAN_OPTIONS=detect_leaks=0"};
      break;
    }
    case Fault::kFifo:
      fs::remove(dir / c.file);
      EXPECT_EQ(mkfifo((dir / c.file).c_str(), 0666), 0);
      options.wrapper = kCutOffAfter20Seconds;
      break;
    case Fault::kSocket:
      fs::remove(dir / c.file);
      MakeSocket(dir / c.file);
      options.wrapper = kCutOffAfter20Seconds;
      break;
  }
  return options;
}

struct FaultRun {
  RunResult run;
  std::string changes;       // in the directory, beyond the products the run may finish
  std::string control_file;  // the state of Varnolek.Ctl after a fault of Config.Bbs
};

FaultRun RunWith(const FileFault& c) {
  ScratchDir dir;
  trial::WriteBoard(dir.path());
  RunOptions options = Prepare(dir, c);
  // The time of a run on a FIFO or a socket is checked.
  options.real_pauses = c.fault == Fault::kFifo || c.fault == Fault::kSocket;
  DirectoryState before = StateOf(dir.path());

  FaultRun result;
  result.run = RunRevertor(dir.path(), options);
  // The list is written before Config.Bbs, so a fault of Config.Bbs comes after it.
  std::vector<std::string> finished;
  if (c.file == std::string("Config.BBs")) {
    finished = {"Varnolek.Ctl"};
    result.control_file =
        trial::ProductState(dir / "Varnolek.Ctl", trial::OldControlFile(), trial::NewControlFile());
  }
  result.changes = UnexpectedChanges(before, StateOf(dir.path()), finished);
  return result;
}

void PrintTo(const FileFault& c, std::ostream* os) { *os << c.name; }

class FileFaults : public testing::TestWithParam<FileFault> {};

TEST_P(FileFaults, EndTheRunAtTheFilesStepAndLeaveNothingHalfMade) {
  const FileFault& c = GetParam();
  if (c.fault == Fault::kDeniedToTheUser) {
    SKIP_UNLESS_ROOT();
  }
  if (c.fault == Fault::kInjected && std::system("strace -V >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "strace is not installed";

  FaultRun r = RunWith(c);

  ExpectFailureAfter(r.run, c.code, TextsUpTo(c.file));
  EXPECT_EQ(r.changes, "");
  if (c.fault == Fault::kFifo || c.fault == Fault::kSocket) {
    // Each step before the file's pauses 250 ms.
    EXPECT_LT(r.run.seconds - r.run.waiting_seconds,
              0.25 * static_cast<double>(TextsUpTo(c.file).size() - 3) + 1.0);
  }
  if (c.file == std::string("Config.BBs")) {
    EXPECT_EQ(r.control_file, "complete");
  }
}

INSTANTIATE_TEST_SUITE_P(RunFailures, FileFaults, testing::ValuesIn(kFileFaults),
                         [](const auto& info) { return std::string(info.param.name); });

// A directory in place of each file in turn: each of the six ends the run at a check
// of its own.
TEST(RunFailures, EachFileHasACheckOfItsOwn) {
  std::vector<const FileFault*> directories;
  std::vector<std::future<FaultRun>> runs;
  for (const FileFault& c : kFileFaults)
    if (c.fault == Fault::kDirectory) {
      directories.push_back(&c);
      runs.push_back(std::async(std::launch::async, [&c] { return RunWith(c); }));
    }
  ASSERT_EQ(runs.size(), kFileSteps.size());
  std::set<std::string> locations;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(directories[i]->name);
    FaultRun r = runs[i].get();
    ASSERT_EQ(r.run.exit_status, 5) << r.run.output;
    std::string location = LocationIn(r.run.output);
    EXPECT_NE(location, "") << r.run.output;
    EXPECT_TRUE(locations.insert(location).second) << location << " is shared with another check";
  }
}

// The console write inside WriteAt is checked like a file operation: an output
// that takes nothing ends the run at its first text, before any file is looked for,
// with a disk write error on a full device and an invalid handle when it is closed.
struct FailedOutputCase {
  const char* name;
  std::vector<std::string> wrapper;
  int code;
};

std::vector<std::string> Redirected(const std::string& redirection) {
  return {"sh", "-c", "exec \"$0\" " + redirection};
}

const FailedOutputCase kFailedOutputCases[] = {
    {"FullDevice", Redirected(">/dev/full"), 101},
    {"ClosedOutput", Redirected(">&-"), 6},
    // A pipe whose reader has gone: the output is closed too.
    {"PipeWithoutReader",
     {"perl", "-e",
      "pipe(my $r, my $w) or die; close $r; open(STDOUT, '>&', $w) or die; exec @ARGV"},
     6},
};

class FailedOutput : public testing::TestWithParam<FailedOutputCase> {};

TEST_P(FailedOutput, EndsTheRunAtItsFirstText) {
  ScratchDir dir;
  dir.Write("TarvaCFG.Dat", "");
  dir.Write("MsgCFG.Dat", "");
  DirectoryState before = StateOf(dir.path());

  RunOptions options;
  options.wrapper = GetParam().wrapper;
  options.real_pauses = true;
  RunResult run = RunRevertor(dir.path(), options);

  EXPECT_EQ(run.exit_status, GetParam().code) << run.errors;
  EXPECT_LT(run.seconds - run.waiting_seconds, 0.5)
      << "the run went on after its first text failed";
  EXPECT_EQ(UnexpectedChanges(before, StateOf(dir.path())), "");
}

INSTANTIATE_TEST_SUITE_P(RunFailures, FailedOutput, testing::ValuesIn(kFailedOutputCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

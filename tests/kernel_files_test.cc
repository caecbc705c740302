// SPDX-License-Identifier: MIT
// Links that the board's own account (uid 65534) plants in its board directory to
// files it owns itself but that are no data: the /proc files of a process of its
// own, and its own terminal. A run as root follows a link of another user only to
// a regular file on an ordinary file system, so each ends with code 5 at once,
// the file unchanged. A terminal is never read or written, whoever's link leads
// there: the run would wait for somebody to type.
//
// The same for files on file systems mounted in the test's scratch directory that
// the account may fill with objects of its own: a message queue (mqueue), a huge
// page file (hugetlbfs), and a file of a FUSE file system whose program answers
// everything but a read, which it keeps waiting for ever
// (harness/stalling_fuse.h). Only file systems known to hold ordinary files are
// allowed, and there only regular files: the account's link to its own file on a
// tmpfs is followed, its link to its own device node there is not.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "harness/board_fixture.h"
#include "harness/directory_state.h"
#include "harness/failure_transcript.h"
#include "harness/run_revertor.h"
#include "harness/run_texts.h"
#include "harness/scratch_dir.h"
#include "harness/stalling_fuse.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kBoardAccount = 65534;

using fixture::Bytes;

std::string TextOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A process of the board's account, which owns the files under its /proc/<pid>/.
class AccountsProcess {
 public:
  AccountsProcess() {
    pid_ = fork();
    if (pid_ == 0) {
      execlp("setpriv", "setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "sleep",
             "60", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~AccountsProcess() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  AccountsProcess(const AccountsProcess&) = delete;
  AccountsProcess& operator=(const AccountsProcess&) = delete;

  // Its /proc directory, once it runs as the account (the exec of sleep is done).
  fs::path Directory() const {
    fs::path directory = "/proc/" + std::to_string(pid_);
    for (int wait = 0; wait < 200; ++wait) {
      struct stat info;
      if (stat(directory.c_str(), &info) == 0 && info.st_uid == kBoardAccount &&
          TextOf(directory / "comm") == "sleep\n")
        return directory;
      usleep(10000);
    }
    return {};
  }

 private:
  pid_t pid_ = -1;
};

// A pseudo-terminal whose slave side belongs to the board's account.
class AccountsTerminal {
 public:
  AccountsTerminal() {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    slave_ = ptsname(master_);
    if (chown(slave_.c_str(), kBoardAccount, kBoardAccount) != 0) slave_.clear();
  }
  ~AccountsTerminal() {
    if (master_ >= 0) close(master_);
  }
  AccountsTerminal(const AccountsTerminal&) = delete;
  AccountsTerminal& operator=(const AccountsTerminal&) = delete;

  const std::string& slave() const { return slave_; }

 private:
  int master_ = -1;
  std::string slave_;
};

struct KernelFileCase {
  const char* name;
  const char* file;  // the board's name that is a link
  const char* proc;  // a file under the process's /proc directory; "" for the terminal
  uid_t link_owner;  // who planted the link
};

const KernelFileCase kKernelFiles[] = {
    {"ConfigToTheProcessName", "Config.BBs", "comm", kBoardAccount},
    {"ControlFileToTheOutOfMemoryScore", "Varnolek.Ctl", "oom_score_adj", kBoardAccount},
    {"GeneralSettingsToTheOutOfMemoryScore", "TarvaCFG.Dat", "oom_score_adj", kBoardAccount},
    {"GeneralSettingsToTheAccountsTerminal", "TarvaCFG.Dat", "", kBoardAccount},
    {"EventsToTheAccountsTerminal", "EventCFG.Dat", "", kBoardAccount},
    // Root's own link to a terminal is refused too: the run would wait all the same.
    {"GeneralSettingsByRootsLinkToATerminal", "TarvaCFG.Dat", "", 0},
};

// A board of the account's own, with an old product under each name.
void MakeAccountsBoard(const fs::path& board) {
  fs::create_directory(board);
  fixture::WriteInputs(
      board, {.file_areas = fixture::FileOf({fixture::FileArea{"Uploads", "C:\\UP\\", 7}})});
  fixture::WriteFile(board / fixture::kLegacyConfigFile, Bytes("old legacy record\r\n"));
  fixture::WriteFile(board / fixture::kControlFile, Bytes("old control file\r\n"));
  for (const auto& entry : fs::directory_iterator(board))
    ASSERT_EQ(chown(entry.path().c_str(), kBoardAccount, kBoardAccount), 0);
  ASSERT_EQ(chown(board.c_str(), kBoardAccount, kBoardAccount), 0);
}

class KernelFile : public testing::TestWithParam<KernelFileCase> {};

// A run that waits is cut off, so that it fails the test instead of stalling it.
const std::vector<std::string> kCutOffAfter20Seconds = {"timeout", "-s", "KILL", "20"};

TEST_P(KernelFile, EndsWithAccessDeniedAtOnceAndLeavesItUnchanged) {
  const KernelFileCase& c = GetParam();
  if (geteuid() != 0) GTEST_SKIP() << "acting as the board's account needs root";
  ScratchDir scratch;
  fs::path board = scratch / "board";
  ASSERT_NO_FATAL_FAILURE(MakeAccountsBoard(board));

  AccountsProcess process;
  AccountsTerminal terminal;
  fs::path target;
  if (*c.proc != 0) {
    target = process.Directory() / c.proc;
    ASSERT_FALSE(target.parent_path().empty()) << "the account's process did not start";
  } else {
    ASSERT_FALSE(terminal.slave().empty()) << "no pseudo-terminal";
    target = terminal.slave();
  }
  std::string target_before = TextOf(target.parent_path() == "/dev/pts" ? "/dev/null" : target);
  fs::remove(board / c.file);
  fs::create_symlink(target, board / c.file);
  ASSERT_EQ(lchown((board / c.file).c_str(), c.link_owner, c.link_owner), 0);
  DirectoryState board_before = StateOf(board);

  RunOptions options;
  options.wrapper = kCutOffAfter20Seconds;
  options.real_pauses = true;
  RunResult run = RunRevertor(board, options);

  ExpectFailureAfter(run, 5, TextsUpTo(c.file));
  // A whole run, with its pauses, takes under two seconds.
  EXPECT_LT(run.seconds, 5.0) << "the run waited";
  if (*c.proc != 0) {
    EXPECT_EQ(TextOf(target), target_before);
  }
  std::vector<std::string> written;
  if (c.file == std::string(fixture::kLegacyConfigFile)) written = {fixture::kControlFile};
  EXPECT_EQ(UnexpectedChanges(board_before, StateOf(board), written), "");
}

INSTANTIATE_TEST_SUITE_P(KernelFiles, KernelFile, testing::ValuesIn(kKernelFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// A terminal under a name, opened by a run that leads a session of its own with no
// controlling terminal (setsid): the open that finds it a terminal must not make it
// the run's controlling terminal, whose hangups and keys would then reach the run.
// strace holds the run's end back for two seconds, and meanwhile the terminal's
// session is asked for from its master side, time after time.
TEST(KernelFiles, TerminalUnderANameDoesNotBecomeTheControllingTerminal) {
  if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0) << "no pseudo-terminal";
  ASSERT_EQ(grantpt(master), 0);
  ASSERT_EQ(unlockpt(master), 0);
  ScratchDir scratch;
  fixture::WriteInputs(scratch.path(), {});
  fs::remove(scratch / "TarvaCFG.Dat");
  fs::create_symlink(ptsname(master), scratch / "TarvaCFG.Dat");
  RunOptions options;
  options.wrapper = {"timeout",
                     "-s",
                     "KILL",
                     "20",
                     "strace",
                     "-f",
                     "-qq",
                     "-o",
                     "/dev/null",
                     "-e",
                     "trace=exit_group",
                     "-e",
                     "inject=exit_group:delay_enter=2000000",
                     "setsid"};
  // LeakSanitizer cannot work in a traced process.
  options.environment = {"ASAN_OPTIONS=detect_leaks=0"};
  std::atomic<bool> ended = false;
  RunResult run;
  std::thread running([&] {
    run = RunRevertor(scratch.path(), options);
    ended = true;
  });
  pid_t session = 0;
  while (!ended && session <= 0) {
    if (ioctl(master, TIOCGSID, &session) != 0) session = 0;
    usleep(20000);
  }
  running.join();
  close(master);

  EXPECT_EQ(session, 0) << "the terminal became the controlling terminal of session " << session;
  ExpectFailureAfter(run, 5, TextsUpTo("TarvaCFG.Dat"));
}

// A file system of the kernel's mounted on an empty directory of the scratch
// directory, and unmounted when the test ends. Every mount of mqueue shows the one
// set of message queues of the host (of its IPC namespace), which outlives the
// mount, so the test's file there has a name of its own, and what carries that name
// (the file, a temporary file beside it) is removed before the unmount.
class ScratchMount {
 public:
  // `devices`: device nodes there may be opened.
  ScratchMount(const fs::path& directory, const char* type, bool devices)
      : directory_(directory), name_("revertor-test-" + std::to_string(getpid()) + "-held") {
    if (mount(type, directory.c_str(), type, MS_NOSUID | (devices ? 0 : MS_NODEV), nullptr) == 0)
      mounted_ = true;
    else
      why_ = std::string("mount -t ") + type + ": " + std::strerror(errno);
  }
  ~ScratchMount() {
    if (!mounted_) return;
    std::error_code ignored;
    for (const std::string& name : Made()) fs::remove(directory_ / name, ignored);
    umount2(directory_.c_str(), MNT_DETACH);
  }
  ScratchMount(const ScratchMount&) = delete;
  ScratchMount& operator=(const ScratchMount&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }
  // The test's file there.
  fs::path file() const { return directory_ / name_; }
  // The names there that carry the test's, sorted.
  std::vector<std::string> Made() const {
    std::vector<std::string> made;
    for (const auto& entry : fs::directory_iterator(directory_))
      if (entry.path().filename().string().find(name_) != std::string::npos)
        made.push_back(entry.path().filename().string());
    std::sort(made.begin(), made.end());
    return made;
  }

 private:
  fs::path directory_;
  std::string name_;
  bool mounted_ = false;
  std::string why_;
};

struct MountedFileCase {
  const char* name;
  const char* type;  // the file system; "fuse" for the stalling one
  const char* file;  // the board's name that is the account's link to its file there
  int status;        // 5, or 0 where the link is followed
  bool device;       // the account's file there is a null device node, not a file
};

const MountedFileCase kMountedFiles[] = {
    {"GeneralSettingsToAMessageQueue", "mqueue", "TarvaCFG.Dat", 5, false},
    {"ConfigToAMessageQueue", "mqueue", "Config.BBs", 5, false},
    {"GeneralSettingsToAHugePageFile", "hugetlbfs", "TarvaCFG.Dat", 5, false},
    {"ControlFileToAHugePageFile", "hugetlbfs", "Varnolek.Ctl", 5, false},
    {"GeneralSettingsToAStallingFuseFile", "fuse", "TarvaCFG.Dat", 5, false},
    {"MessageAreasToAStallingFuseFile", "fuse", "MsgCFG.Dat", 5, false},
    {"GeneralSettingsOnTmpfsIsFollowed", "tmpfs", "TarvaCFG.Dat", 0, false},
    // A device node of the account's on a file system that holds ordinary files.
    {"GeneralSettingsToADeviceNodeOnTmpfs", "tmpfs", "TarvaCFG.Dat", 5, true},
};

class MountedFile : public testing::TestWithParam<MountedFileCase> {};

TEST_P(MountedFile, OnlyAFileSystemOfOrdinaryFilesIsReachedOnItsOwnersAccount) {
  const MountedFileCase& c = GetParam();
  if (geteuid() != 0) GTEST_SKIP() << "mounting and acting as the board's account need root";
  ScratchDir scratch;
  fs::path board = scratch / "board";
  ASSERT_NO_FATAL_FAILURE(MakeAccountsBoard(board));
  fs::path mounted = scratch / "mounted";
  fs::create_directory(mounted);

  // Declared after the scratch directory, so unmounted before it is removed.
  std::unique_ptr<StallingFuse> fuse;
  std::unique_ptr<ScratchMount> other;
  fs::path target;
  std::string why;
  if (c.type == std::string("fuse")) {
    // Big enough for any record the run reads first.
    fuse = std::make_unique<StallingFuse>(mounted, kBoardAccount, 4096);
    if (!fuse->mounted()) GTEST_SKIP() << "no FUSE file system here: " << fuse->why();
    target = fuse->held();
  } else {
    other = std::make_unique<ScratchMount>(mounted, c.type, c.device);
    if (!other->mounted()) GTEST_SKIP() << "no " << c.type << " here: " << other->why();
    target = other->file();
    // What the account made there: a queue, an empty huge page file, a null device,
    // or (on tmpfs) a copy of its own file.
    if (c.device) {
      ASSERT_EQ(mknod(target.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0) << std::strerror(errno);
    } else {
      int made = open(target.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
      ASSERT_GE(made, 0) << std::strerror(errno);
      close(made);
    }
    if (c.type == std::string("tmpfs") && !c.device)
      fs::copy_file(board / c.file, target, fs::copy_options::overwrite_existing);
    ASSERT_EQ(chown(target.c_str(), kBoardAccount, kBoardAccount), 0) << std::strerror(errno);
  }
  fs::remove(board / c.file);
  fs::create_symlink(target, board / c.file);
  ASSERT_EQ(lchown((board / c.file).c_str(), kBoardAccount, kBoardAccount), 0);
  DirectoryState board_before = StateOf(board);
  // The test's own entries there, and the file's content (mqueue shows others').
  std::vector<std::string> made_before = fuse ? std::vector<std::string>{} : other->Made();
  std::string target_before = fuse ? "" : TextOf(target);

  RunOptions options;
  options.wrapper = kCutOffAfter20Seconds;
  RunResult run = RunRevertor(board, options);

  EXPECT_LT(run.seconds, 5.0) << "the run waited";
  if (c.status == 0) {
    EXPECT_EQ(run.exit_status, 0) << run.output;
    return;
  }
  ExpectFailureAfter(run, 5, TextsUpTo(c.file));
  std::vector<std::string> written;
  if (c.file == std::string(fixture::kLegacyConfigFile)) written = {fixture::kControlFile};
  EXPECT_EQ(UnexpectedChanges(board_before, StateOf(board), written), "");
  if (fuse) {
    EXPECT_FALSE(fuse->opened()) << "the FUSE file was opened";
    EXPECT_FALSE(fuse->read_asked()) << "a read was asked of the FUSE file";
  } else {
    EXPECT_EQ(other->Made(), made_before);
    EXPECT_EQ(TextOf(target), target_before);
  }
}

INSTANTIATE_TEST_SUITE_P(KernelFiles, MountedFile, testing::ValuesIn(kMountedFiles),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

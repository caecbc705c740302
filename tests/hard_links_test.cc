// SPDX-License-Identifier: MIT
// Hard links in a board directory that the board's own account (uid 65534) owns
// and may write, met by a run as root. Where the host does not protect hard links
// (fs.protected_hardlinks at 0, the kernel's own default), the account can link any
// file of root's into the board, and a symbolic link of root's too. Such a name is
// used only when the account could have made the link with the protection on: it
// owns the file, or may read and write it. Otherwise the run ends with code 5
// before anything is read or written through it. A link the account keeps on
// purpose between two of its own nodes is written in place, under both names.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "harness/account_board.h"
#include "harness/as_user.h"
#include "harness/board_fixture.h"
#include "harness/directory_state.h"
#include "harness/failure_transcript.h"
#include "harness/legacy_expectation.h"
#include "harness/run_revertor.h"
#include "harness/run_texts.h"
#include "harness/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

using fixture::Bytes;

const char kProtectedHardLinks[] = "/proc/sys/fs/protected_hardlinks";

// Turns the host's protection of hard links off for the life of the object and
// puts the old setting back, whatever happens in between: a watcher process puts it
// back as soon as the test's end of a pipe closes, which it does also when the test
// is killed. The tests that do this run side by side, so each holds a lock until the
// setting is back: otherwise one could take another's 0 for the setting to put back.
class HardLinksUnprotected {
 public:
  HardLinksUnprotected() {
    lock_ =
        open("/tmp/revertor-tests-protected-hardlinks.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lock_ < 0 || flock(lock_, LOCK_EX) != 0) return;
    std::ifstream in(kProtectedHardLinks);
    std::string old;
    if (!std::getline(in, old) || old.empty()) return;
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) return;
    watcher_ = fork();
    if (watcher_ == 0) {
      // Holds the lock (an inherited handle on it) until the setting is back.
      close(ends[1]);
      char byte;
      while (read(ends[0], &byte, 1) < 0 && errno == EINTR) {
      }
      Write(old);
      _exit(0);
    }
    close(ends[0]);
    if (watcher_ < 0) {
      close(ends[1]);
      return;
    }
    release_ = ends[1];
    done_ = Write("0");
  }
  ~HardLinksUnprotected() {
    if (release_ >= 0) close(release_);
    if (watcher_ > 0) waitpid(watcher_, nullptr, 0);
    if (lock_ >= 0) close(lock_);
  }
  HardLinksUnprotected(const HardLinksUnprotected&) = delete;
  HardLinksUnprotected& operator=(const HardLinksUnprotected&) = delete;

  bool done() const { return done_; }

 private:
  static bool Write(const std::string& value) {
    int handle = open(kProtectedHardLinks, O_WRONLY | O_CLOEXEC);
    if (handle < 0) return false;
    std::string line = value + "\n";
    bool written = write(handle, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    return close(handle) == 0 && written;
  }

  int lock_ = -1;
  int release_ = -1;
  pid_t watcher_ = -1;
  bool done_ = false;
};

// A board of the board's account with one listed file area and an earlier run's
// products, and beside it root's files: `shadow` (0640), `secret` (0600), `shared`
// (0666, which every user may read and write), and `rootlink`, root's symbolic link
// to `secret`.
class HardLinks : public testing::Test {
 protected:
  HardLinks() : board_(scratch_ / "board") {}

  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "linking as the board's account needs root";
    WriteAccountBoard(board_);

    outside_.Write("shadow", "root:$y$j9T$secret:20000:0:99999:7:::\n");
    fs::permissions(outside_ / "shadow", fs::perms(0640));
    outside_.Write("secret", "root's secret\n");
    fs::permissions(outside_ / "secret", fs::perms(0600));
    outside_.Write("shared", "root's shared notes\n");
    fs::permissions(outside_ / "shared", fs::perms(0666));
    fs::create_symlink(outside_ / "secret", outside_ / "rootlink");
  }

  ScratchDir scratch_;
  ScratchDir outside_;
  fs::path board_;
};

struct PlantedHardLinkCase {
  const char* name;
  const char* file;    // the board's name that the account links
  const char* target;  // root's entry it links there
  // What is changed before the link is made: the board directory's owner, mode or
  // access list, root's entry's mode or access list. Nothing when empty.
  std::function<void(const fs::path& board, const fs::path& target)> arrange;
};

// Runs `command` in a shell with $p set to `path`; true when it succeeded.
bool RunOn(const fs::path& path, const std::string& command) {
  return std::system(("p='" + path.string() + "'; " + command).c_str()) == 0;
}

void Arrange(const fs::path& path, uid_t owner, gid_t group, mode_t mode) {
  ASSERT_EQ(chown(path.c_str(), owner, group), 0) << path;
  ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
}

const PlantedHardLinkCase kPlantedHardLinks[] = {
    // The run would take the in-place path and overwrite root's file.
    {"ConfigToRootsShadow", "Config.BBs", "shadow", {}},
    {"ControlFileToRootsShadow", "Varnolek.Ctl", "shadow", {}},
    // The run would copy root's secret into a product that others may read.
    {"GeneralSettingsToRootsSecret", "TarvaCFG.Dat", "secret", {}},
    {"FileAreasToRootsSecret", "FileCFG.Dat", "secret", {}},
    // A second name of root's own symbolic link is no link of root's.
    {"ConfigToRootsSymbolicLink", "Config.BBs", "rootlink", {}},
    // The account may read and write root's shared file by its mode, but the file's
    // access list takes that right away from it.
    {"ConfigToRootsSharedFileWithAnAccessList", "Config.BBs", "shared",
     [](const fs::path&, const fs::path& t) {
       ASSERT_TRUE(RunOn(t, "setfacl -m u:65534:--- \"$p\""));
     }},
    // Where hard links are protected, nobody but its owner links a set-user-ID file.
    {"ConfigToRootsSetUserIdSharedFile", "Config.BBs", "shared",
     [](const fs::path&, const fs::path& t) { Arrange(t, 0, 0, 04666); }},
    // Root's own directory, but open to every user, as /tmp is: the members of its
    // group may read and write root's file, but not every user.
    {"ConfigToRootsGroupFileInRootsWorldWritableDirectory", "Config.BBs", "shadow",
     [](const fs::path& b, const fs::path& t) {
       Arrange(t, 0, 0, 0660);
       Arrange(b, 0, 0, 01777);
     }},
    // Root's directory, which its group may write by the mode; the access list (whose
    // mask the group bits are) lets the account write it too, though the account is
    // no member of the group that may write root's file.
    {"ConfigToRootsGroupFileInADirectoryWithAnAccessList", "Config.BBs", "shadow",
     [](const fs::path& b, const fs::path& t) {
       Arrange(t, 0, 0, 0660);
       Arrange(b, 0, 0, 0775);
       ASSERT_TRUE(RunOn(b, "setfacl -m u:65534:rwx \"$p\""));
     }},
    // The account's group may write the directory, but root's file is another
    // group's.
    {"ConfigToAnotherGroupsFileInTheAccountsGroupDirectory", "Config.BBs", "shadow",
     [](const fs::path& b, const fs::path& t) {
       Arrange(t, 0, 0, 0660);
       Arrange(b, 0, kBoardAccount, 02775);
     }},
};

class PlantedHardLink : public HardLinks,
                        public testing::WithParamInterface<PlantedHardLinkCase> {};

TEST_P(PlantedHardLink, EndsWithAccessDeniedAndTouchesNothingThroughIt) {
  const PlantedHardLinkCase& c = GetParam();
  HardLinksUnprotected unprotected;
  if (!unprotected.done())
    GTEST_SKIP() << "cannot set " << kProtectedHardLinks << " to 0 here (read-only /proc/sys?)";
  fs::path name = board_ / c.file;
  fs::path target = outside_ / c.target;
  fs::remove(name);
  if (c.arrange) c.arrange(board_, target);
  if (HasFatalFailure()) return;
  int linked = ResultAsUnprivilegedUser(
      [&] { return linkat(AT_FDCWD, target.c_str(), AT_FDCWD, name.c_str(), 0) == 0 ? 0 : 1; });
  ASSERT_EQ(linked, 0) << "the board's account could not link " << target;
  DirectoryState board_before = StateOf(board_);
  DirectoryState outside_before = StateOf(outside_.path());

  RunResult run = RunRevertor(board_);

  ExpectFailureAfter(run, 5, TextsUpTo(c.file));
  EXPECT_EQ(UnexpectedChanges(outside_before, StateOf(outside_.path())), "");
  std::vector<std::string> written;
  if (c.file == std::string(fixture::kLegacyConfigFile)) written = {fixture::kControlFile};
  EXPECT_EQ(UnexpectedChanges(board_before, StateOf(board_), written), "");
}

INSTANTIATE_TEST_SUITE_P(HardLinks, PlantedHardLink, testing::ValuesIn(kPlantedHardLinks),
                         [](const auto& info) { return std::string(info.param.name); });

// The account keeps one record for two nodes: NODE2/Config.BBs is its own hard link
// to NODE1/Config.BBs. A run in NODE2 writes the record in place, under both names.
TEST_F(HardLinks, AccountsOwnLinkBetweenItsNodesIsWrittenInPlace) {
  fs::path node1 = scratch_ / "NODE1";
  fs::create_directory(node1);
  fs::permissions(node1, fs::perms(0755));
  Own(node1, kBoardAccount);
  fs::rename(board_ / fixture::kLegacyConfigFile, node1 / fixture::kLegacyConfigFile);
  fs::path first = node1 / fixture::kLegacyConfigFile;
  fs::path second = board_ / fixture::kLegacyConfigFile;
  int linked = ResultAsUnprivilegedUser(
      [&] { return linkat(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), 0) == 0 ? 0 : 1; });
  ASSERT_EQ(linked, 0);

  RunResult run = RunRevertor(board_);

  ASSERT_EQ(run.exit_status, 0) << run.output;
  EXPECT_EQ(fixture::Differences(fixture::ConfigOfZeroBoard(true), ContentOf(first)), "");
  EXPECT_EQ(ContentOf(second), ContentOf(first));
  EXPECT_EQ(fs::hard_link_count(second), 2u);
}

// A hard link to root's secret swapped in for an input after the walk to the
// input's name found the account's own file there, before the file is opened:
// strace holds that open back for 3 seconds while the account's file is moved
// aside and root's secret linked under its name. The open finds another file than
// the walk did, the walk again refuses the link, and the run ends with 5.
TEST_F(HardLinks, LinkSwappedInAfterTheWalkIsRefused) {
  if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  HardLinksUnprotected unprotected;
  if (!unprotected.done())
    GTEST_SKIP() << "cannot set " << kProtectedHardLinks << " to 0 here (read-only /proc/sys?)";
  // The account's own second name of its input, so that the run walks to the input.
  fs::path node1 = scratch_ / "NODE1";
  fs::create_directory(node1);
  Own(node1, kBoardAccount);
  const fs::path input = board_ / "TarvaCFG.Dat";
  fs::create_hard_link(input, node1 / "TarvaCFG.Dat");
  std::vector<std::uint8_t> old_config = ContentOf(board_ / fixture::kLegacyConfigFile);
  const std::string swap = "sleep 1; mv '" + input.string() + "' '" + input.string() +
                           ".old'; ln '" + (outside_ / "secret").string() + "' '" + input.string() +
                           "'";
  RunOptions options;
  // strace names the opens relative to the board's directory by it: the first is the
  // walk's look at the input's name (O_PATH), the second the open for reading and
  // writing.
  options.wrapper = {"sh", "-c",
                     "(" + swap + ") & exec timeout -s KILL 20 strace -qq -o /dev/null -P '" +
                         board_.string() +
                         "' -e trace=openat -e inject=openat:delay_enter=3000000:when=2 \"$0\""};
  // LeakSanitizer cannot work in a traced process.
  options.environment = {"ASAN_OPTIONS=detect_leaks=0"};

  RunResult run = RunRevertor(board_, options);

  ASSERT_EQ(fs::hard_link_count(input), 2u) << "root's secret was not linked in";
  ExpectFailureAfter(run, 5, TextsUpTo("TarvaCFG.Dat"));
  EXPECT_EQ(ContentOf(board_ / fixture::kLegacyConfigFile), old_config);
}

// Hard links that every user who may write the directory could have made with the
// protection on: the run as root writes the record in place, under both names.
struct UsedHardLinkCase {
  const char* name;
  // Gives Config.BBs its second name, and returns it.
  std::function<fs::path(const fs::path& board, const fs::path& outside)> link;
};

const UsedHardLinkCase kUsedHardLinks[] = {
    // Only root may write root's directory: root's own second name of the account's
    // record.
    {"InRootsOwnDirectory",
     [](const fs::path& b, const fs::path&) {
       Arrange(b, 0, 0, 0755);
       fs::create_hard_link(b / fixture::kLegacyConfigFile, b / "Config.bak");
       return b / "Config.bak";
     }},
    // The account's group may write the directory, and root's file by its group bits:
    // any member of the group could have linked it.
    {"ToRootsFileThatTheDirectorysGroupMayWrite",
     [](const fs::path& b, const fs::path& o) {
       fs::path shared = o / "group-shared";
       fixture::WriteFile(shared, Bytes("root's record for the group\r\n"));
       Arrange(shared, 0, kBoardAccount, 0660);
       Arrange(b, 0, kBoardAccount, 02775);
       fs::path name = b / fixture::kLegacyConfigFile;
       fs::remove(name);
       EXPECT_EQ(ResultAsUnprivilegedUser([&] {
                   return linkat(AT_FDCWD, shared.c_str(), AT_FDCWD, name.c_str(), 0) == 0 ? 0 : 1;
                 }),
                 0)
           << "the board's account could not link " << shared;
       return shared;
     }},
};

class UsedHardLink : public HardLinks, public testing::WithParamInterface<UsedHardLinkCase> {};

TEST_P(UsedHardLink, IsWrittenInPlaceUnderBothNames) {
  fs::path other = GetParam().link(board_, outside_.path());
  if (HasFailure()) return;
  fs::path config = board_ / fixture::kLegacyConfigFile;

  RunResult run = RunRevertor(board_);

  ASSERT_EQ(run.exit_status, 0) << run.output;
  EXPECT_EQ(fixture::Differences(fixture::ConfigOfZeroBoard(true), ContentOf(config)), "");
  EXPECT_EQ(ContentOf(other), ContentOf(config));
  EXPECT_EQ(fs::hard_link_count(config), 2u);
}

INSTANTIATE_TEST_SUITE_P(HardLinks, UsedHardLink, testing::ValuesIn(kUsedHardLinks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

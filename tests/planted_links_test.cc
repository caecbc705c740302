// SPDX-License-Identifier: MIT
// Symbolic links in a board directory that the board's own account (uid 65534) owns
// and may write, met by a run as root. A link that the account planted is followed
// only to what the account owns itself: one that leads to root's files, or nowhere,
// ends the run with code 5 before anything is read or written through it, whichever
// of the six names it has and wherever it stands in a chain of links. Root's files
// stay as they were and nothing is created outside the board. The user's own links
// are followed and survive the run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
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

const std::string kOneAreaList = "C:\\UP    7   Uploads\r\n";

using fixture::Bytes;

// A link at `link` to `target`, owned by `owner` as if that user had made it.
void Plant(const fs::path& link, const std::string& target, uid_t owner) {
  fs::remove(link);
  fs::create_symlink(target, link);
  Own(link, owner);
}

// A board directory of the board's account, with one listed file area and the
// products of an earlier run, and beside it root's own files: `outside` holds a
// file only root may read, a crontab, and the directories `etc` (with a
// Config.BBs of root's) and `spool` (empty).
class PlantedLinks : public testing::Test {
 protected:
  PlantedLinks() : board_(scratch_ / "board") {}

  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "planting links of another user needs root";
    WriteAccountBoard(board_);

    outside_.Write("secret", "root's secret\n");
    fs::permissions(outside_ / "secret", fs::perms(0600));
    outside_.Write("crontab", "# root's crontab\n");
    fs::create_directory(outside_ / "etc");
    fixture::WriteFile(outside_ / "etc" / fixture::kLegacyConfigFile, Bytes("root's record"));
    fs::create_directory(outside_ / "spool");
  }

  // What root's side holds, every directory of it.
  std::vector<DirectoryState> OutsideState() const {
    return {StateOf(outside_.path()), StateOf(outside_ / "etc"), StateOf(outside_ / "spool")};
  }

  ScratchDir scratch_;
  ScratchDir outside_;
  fs::path board_;
};

struct RefusedLinkCase {
  const char* name;
  const char* file;  // whose status text the run ends after
  std::function<void(const fs::path& board, const fs::path& outside)> plant;
};

void PlantToOutside(const fs::path& board, const char* file, const fs::path& target) {
  Plant(board / file, target.string(), kBoardAccount);
}

const RefusedLinkCase kRefusedLinks[] = {
    {"GeneralSettingsToRootsFile", "TarvaCFG.Dat",
     [](const fs::path& b, const fs::path& o) { PlantToOutside(b, "TarvaCFG.Dat", o / "secret"); }},
    {"MessageAreasToRootsFile", "MsgCFG.Dat",
     [](const fs::path& b, const fs::path& o) { PlantToOutside(b, "MsgCFG.Dat", o / "secret"); }},
    {"EventsToRootsFile", "EventCFG.Dat",
     [](const fs::path& b, const fs::path& o) { PlantToOutside(b, "EventCFG.Dat", o / "secret"); }},
    {"FileAreasToRootsFile", "FileCFG.Dat",
     [](const fs::path& b, const fs::path& o) { PlantToOutside(b, "FileCFG.Dat", o / "secret"); }},
    {"ControlFileToRootsCrontab", "Varnolek.Ctl",
     [](const fs::path& b, const fs::path& o) {
       PlantToOutside(b, "Varnolek.Ctl", o / "crontab");
     }},
    // Would create a file in root's directory.
    {"ControlFileDanglingIntoRootsDirectory", "Varnolek.Ctl",
     [](const fs::path& b, const fs::path& o) {
       PlantToOutside(b, "Varnolek.Ctl", o / "spool" / "root");
     }},
    {"ConfigToRootsFile", "Config.BBs",
     [](const fs::path& b, const fs::path& o) { PlantToOutside(b, "Config.BBs", o / "secret"); }},
    {"ConfigDanglingIntoRootsDirectory", "Config.BBs",
     [](const fs::path& b, const fs::path& o) {
       PlantToOutside(b, "Config.BBs", o / "spool" / "Config.BBs");
     }},
    // A relative target, from the board up and over into root's directory.
    {"ConfigToRootsFileByARelativeTarget", "Config.BBs",
     [](const fs::path& b, const fs::path& o) {
       Plant(b / "Config.BBs", fs::relative(o / "secret", b).string(), kBoardAccount);
     }},
    // The first link is root's own and may be followed; the one it leads to may not.
    {"ConfigThroughRootsLinkToAPlantedOne", "Config.BBs",
     [](const fs::path& b, const fs::path& o) {
       Plant(b / "Config.BBs", "hop", 0);
       PlantToOutside(b, "hop", o / "secret");
     }},
    // Through the process file system, whose links are root's in a run of root's:
    // to the run's own output, and back to root's file by the root directory's link.
    {"ConfigToTheRunsOutputThroughProc", "Config.BBs",
     [](const fs::path& b, const fs::path&) {
       PlantToOutside(b, "Config.BBs", "/proc/self/fd/1");
     }},
    {"ConfigToRootsFileThroughProc", "Config.BBs",
     [](const fs::path& b, const fs::path& o) {
       PlantToOutside(b, "Config.BBs", "/proc/self/root" / o.relative_path() / "secret");
     }},
    // A planted link in the directory part of root's own link's target.
    {"ConfigThroughAPlantedDirectoryLink", "Config.BBs",
     [](const fs::path& b, const fs::path& o) {
       Plant(b / "Config.BBs", "etc/Config.BBs", 0);
       PlantToOutside(b, "etc", o / "etc");
     }},
};

class RefusedLink : public PlantedLinks, public testing::WithParamInterface<RefusedLinkCase> {};

TEST_P(RefusedLink, EndsWithAccessDeniedAndTouchesNothingThroughIt) {
  const RefusedLinkCase& c = GetParam();
  c.plant(board_, outside_.path());
  DirectoryState board_before = StateOf(board_);
  std::vector<DirectoryState> outside_before = OutsideState();

  RunResult run = RunRevertor(board_);

  ExpectFailureAfter(run, 5, TextsUpTo(c.file));
  std::vector<DirectoryState> outside_after = OutsideState();
  for (std::size_t i = 0; i < outside_before.size(); ++i)
    EXPECT_EQ(UnexpectedChanges(outside_before[i], outside_after[i]), "") << "outside, part " << i;
  // The control file is written before Config.Bbs; nothing else changes in the board.
  std::vector<std::string> written;
  if (c.file == std::string(fixture::kLegacyConfigFile)) written = {fixture::kControlFile};
  EXPECT_EQ(UnexpectedChanges(board_before, StateOf(board_), written), "");
}

INSTANTIATE_TEST_SUITE_P(PlantedLinks, RefusedLink, testing::ValuesIn(kRefusedLinks),
                         [](const auto& info) { return std::string(info.param.name); });

// Options for a run under strace that holds the first open of TarvaCFG.Dat (the
// file's own, after its name was looked up) back for 2 seconds, while the board's
// input `input` is moved aside half a second in and `put_in` (a shell command) puts
// something else under its name. A run that waits is cut off after 20 seconds.
RunOptions SwappingBeforeTheOpen(const std::string& input, const std::string& put_in) {
  const std::string swap = "sleep 0.5; mv '" + input + "' '" + input + ".old'; " + put_in;
  RunOptions options;
  options.wrapper = {"sh", "-c",
                     "(" + swap +
                         ") & exec timeout -s KILL 20 strace -qq -o /dev/null -P TarvaCFG.Dat "
                         "-e trace=openat -e inject=openat:delay_enter=2000000:when=1 \"$0\""};
  // LeakSanitizer cannot work in a traced process.
  options.environment = {"ASAN_OPTIONS=detect_leaks=0"};
  return options;
}

// A link swapped in for an input after its name was checked, before the file is
// opened: strace holds the open back while the board's account replaces the file
// by a link to root's file. The open does not follow the link, and the run ends
// with 5 as it does for a link planted before it started.
TEST_F(PlantedLinks, LinkSwappedInBeforeTheOpenIsRefused) {
  if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  std::vector<DirectoryState> outside_before = OutsideState();
  std::vector<std::uint8_t> old_config = ContentOf(board_ / fixture::kLegacyConfigFile);
  const std::string input = (board_ / "TarvaCFG.Dat").string();
  RunResult run = RunRevertor(
      board_, SwappingBeforeTheOpen(input, "ln -s '" + (outside_ / "secret").string() + "' '" +
                                               input + "'; chown -h " +
                                               std::to_string(kBoardAccount) + " '" + input + "'"));

  ASSERT_TRUE(fs::is_symlink(input)) << "the link was not swapped in";
  ExpectFailureAfter(run, 5, TextsUpTo("TarvaCFG.Dat"));
  std::vector<DirectoryState> outside_after = OutsideState();
  for (std::size_t i = 0; i < outside_before.size(); ++i)
    EXPECT_EQ(UnexpectedChanges(outside_before[i], outside_after[i]), "") << "outside, part " << i;
  EXPECT_EQ(ContentOf(board_ / fixture::kLegacyConfigFile), old_config);
}

// A FIFO swapped in for an input after its kind was checked, before the file is
// opened (strace holds the open back meanwhile): the open does not wait on it, and
// the run ends with 5 at once, as for a FIFO there from the start.
TEST_F(PlantedLinks, FifoSwappedInBeforeTheOpenIsRefusedAtOnce) {
  if (std::system("strace -V >/dev/null 2>&1") != 0) GTEST_SKIP() << "strace is not installed";
  const std::string input = (board_ / "TarvaCFG.Dat").string();
  RunOptions options = SwappingBeforeTheOpen(
      input, "mkfifo '" + input + "'; chown " + std::to_string(kBoardAccount) + " '" + input + "'");
  options.real_pauses = true;
  RunResult run = RunRevertor(board_, options);

  ASSERT_TRUE(fs::is_fifo(input)) << "the FIFO was not swapped in";
  ExpectFailureAfter(run, 5, TextsUpTo("TarvaCFG.Dat"));
  EXPECT_LT(run.seconds, 10.0) << "the run waited on the FIFO";
}

// Links that the rule follows: the user's own, and one whose owner also owns what it
// leads to. Each survives the run, and the file it leads to is the one read or
// replaced.
struct FollowedLinkCase {
  const char* name;
  const char* link;                 // the name in the board
  const char* target;               // where it leads, from the board
  uid_t owner;                      // of the link and of what it leads to
  std::vector<std::uint8_t> after;  // what the target holds after the run
  // The run is the account's own, and the link root's: root may aim any run at
  // anything.
  bool roots_link_in_the_accounts_run;
};

const FollowedLinkCase kFollowedLinks[] = {
    // A second node's record is the first node's, by the same account's link.
    {"UsersOwnLinkToAnotherNode", "Config.BBs", "../node1/Config.BBs", 0,
     fixture::ConfigOfZeroBoard(true).bytes, false},
    {"AccountsLinkToItsOwnControlFile", "Varnolek.Ctl", "lists/Varnolek.Ctl", kBoardAccount,
     Bytes(kOneAreaList), false},
    {"AccountsLinkToItsOwnInput", "EventCFG.Dat", "data/EventCFG.Dat", kBoardAccount, {}, false},
    {"RootsLinkToTheAccountsControlFileInItsRun", "Varnolek.Ctl", "lists/Varnolek.Ctl",
     kBoardAccount, Bytes(kOneAreaList), true},
};

class FollowedLink : public PlantedLinks, public testing::WithParamInterface<FollowedLinkCase> {};

TEST_P(FollowedLink, IsFollowedAndSurvives) {
  const FollowedLinkCase& c = GetParam();
  fs::path target = board_ / c.target;
  fs::create_directories(target.parent_path());
  Own(target.parent_path(), c.owner);
  fs::rename(board_ / c.link, target);
  Own(target, c.owner);
  Plant(board_ / c.link, c.target, c.roots_link_in_the_accounts_run ? 0 : c.owner);
  RunOptions options;
  if (c.roots_link_in_the_accounts_run) options.wrapper = kAsUnprivilegedUser;

  RunResult run = RunRevertor(board_, options);

  ASSERT_EQ(run.exit_status, 0) << run.output;
  EXPECT_EQ(fs::read_symlink(board_ / c.link), c.target);
  EXPECT_EQ(ContentOf(target), c.after);
}

INSTANTIATE_TEST_SUITE_P(PlantedLinks, FollowedLink, testing::ValuesIn(kFollowedLinks),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

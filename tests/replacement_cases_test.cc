// SPDX-License-Identifier: MIT
// One table of the ways a product can be replaced, run against the real binary: an
// old Config.BBs of each kind (none, plain, read-only, hard-linked, held open by
// another process, a symbolic link to a file, dangling or looping, a FIFO, a device,
// a directory, with attributes, with an access list, set-ID, with a file
// capability, with a trusted attribute), and the faults a replacement meets (a full
// disk, a file size limit, a refused rename or change of owner, a kill at the
// naming), also in an append-only directory, and a name that another program changes
// between the walk and the open. For every row: the exit status, what is under each name
// afterwards (every entry but the four inputs is listed, so no other name was
// left), and, where the row says so, the old file's access as getfacl, getfattr,
// getcap and stat show it, before and after.
//
// Seen failing before the replacement was rewritten: the set-ID rows of the owner's
// run and the capability row (the mode came back 0755, the capability was gone),
// the append-only rows with a size limit or a full disk (a Varnolek.Ctl of 0 bytes
// left for good), and the row of missing products killed at a rename (a
// .Varnolek.Ctl.XXXXXX left); before the name was looked up again after any failed
// open, a FIFO swapped in for a hard-linked product ended the run with 151, and a
// product gone while its access was checked with 2.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "harness/account_board.h"
#include "harness/as_user.h"
#include "harness/board_fixture.h"
#include "harness/folder_flags.h"
#include "harness/injected_calls.h"
#include "harness/run_revertor.h"
#include "harness/scratch_dir.h"
#include "harness/small_disk.h"
#include "harness/trial_board.h"

namespace {

namespace fs = std::filesystem;

// What a file of the table holds.
constexpr char kNewConfig[] = "new Config.BBs";
constexpr char kOldConfig[] = "old Config.BBs";
constexpr char kNewList[] = "new Varnolek.Ctl";
constexpr char kOldList[] = "old Varnolek.Ctl";

using Entries = std::map<std::string, std::string>;

// Config.BBs and Varnolek.Ctl as an earlier run left them, with `config` in place of
// the old Config.BBs entry.
Entries OldListAnd(Entries config) {
  config["Varnolek.Ctl"] = kOldList;
  return config;
}
Entries NewListAnd(Entries config) {
  config["Varnolek.Ctl"] = kNewList;
  return config;
}

enum class Place {
  kBoard,       // a directory of the scratch directory
  kSmallDisk,   // a full tmpfs of 256 KiB
  kAppendOnly,  // chattr +a
  kFullAppendOnly,
};

struct ReplacementCase {
  const char* name;
  // A shell command run as root in the board directory once the inputs and the
  // earlier run's products are there.
  const char* prepare;
  std::vector<std::string> runner;  // what the run is started under; empty for root
  Place place;
  bool without_unnamed_files;  // O_TMPFILE refused, as on a file system without it
  int exit_status;             // -1 when a signal ends it
  int signal_number;
  Entries after;  // every entry but the inputs; a temporary name as .Name.XXXXXX
  // A shell command run as root in the board directory before and after the run;
  // its output must be the same both times (`access_kept`) or differ.
  const char* access = nullptr;
  bool access_kept = true;
  bool held_open = false;  // another process has Config.BBs open during the run
};

void PrintTo(const ReplacementCase& c, std::ostream* os) { *os << c.name; }

const std::vector<std::string> kAccount = kAsUnprivilegedUser;

// The run under strace, which holds back its `when`th `call` on Config.BBs for two
// seconds, while `swap` (a shell command run in the board directory) changes what is
// under the name: 0.3 seconds after a process has the name open, which is the walk's
// handle on the entry, looked up but not yet used. A run that waits is cut off after
// 20 seconds.
std::vector<std::string> SwappingDuring(const std::string& call, const std::string& when,
                                        const std::string& swap) {
  const std::string walked = "find /proc/[0-9]*/fd -lname \"$PWD/Config.BBs\" 2>/dev/null";
  return {"sh", "-c",
          "(until [ -n \"$(" + walked + ")\" ]; do sleep 0.05; done; sleep 0.3; " + swap +
              ") & exec timeout -s KILL 20 strace -qq -o /dev/null -P Config.BBs -e trace=" + call +
              " -e inject=" + call + ":delay_enter=2000000:when=" + when + " \"$0\""};
}

const ReplacementCase kCases[] = {
    // The old product's kind.
    {"NoOldProducts",
     "rm Config.BBs Varnolek.Ctl",
     {},
     Place::kBoard,
     false,
     0,
     0,
     NewListAnd({{"Config.BBs", kNewConfig}})},
    {"Plain", "", {}, Place::kBoard, false, 0, 0, NewListAnd({{"Config.BBs", kNewConfig}})},
    {"ReadOnly",
     "chmod 0444 Config.BBs",
     {},
     Place::kBoard,
     false,
     5,
     0,
     NewListAnd({{"Config.BBs", kOldConfig}})},
    // Root's own link between two names of root's directory: rewritten in place.
    {"HardLinked",
     "ln Config.BBs Config.lnk",
     {},
     Place::kBoard,
     false,
     0,
     0,
     NewListAnd({{"Config.BBs", kNewConfig}, {"Config.lnk", kNewConfig}})},
    // Linux has no share modes: the other process keeps reading the old file.
    {"HeldOpen",
     "",
     {},
     Place::kBoard,
     false,
     0,
     0,
     NewListAnd({{"Config.BBs", kNewConfig}}),
     nullptr,
     true,
     true},
    {"LinkToAFile",
     "mv Config.BBs real.BBs && ln -s real.BBs Config.BBs",
     {},
     Place::kBoard,
     false,
     0,
     0,
     NewListAnd({{"Config.BBs", "link to real.BBs"}, {"real.BBs", kNewConfig}})},
    {"DanglingLink",
     "rm Config.BBs && ln -s made.BBs Config.BBs",
     {},
     Place::kBoard,
     false,
     0,
     0,
     NewListAnd({{"Config.BBs", "link to made.BBs"}, {"made.BBs", kNewConfig}})},
    {"LoopingLink",
     "rm Config.BBs && ln -s Config.BBs Config.BBs",
     {},
     Place::kBoard,
     false,
     3,
     0,
     NewListAnd({{"Config.BBs", "link to Config.BBs"}})},
    {"Fifo",
     "rm Config.BBs && mkfifo Config.BBs",
     {},
     Place::kBoard,
     false,
     5,
     0,
     NewListAnd({{"Config.BBs", "fifo"}})},
    // A node of the null device: written as a stream, and it stays a device.
    {"Device",
     "rm Config.BBs && mknod Config.BBs c 1 3",
     {},
     Place::kBoard,
     false,
     0,
     0,
     NewListAnd({{"Config.BBs", "device 1,3"}})},
    {"Directory",
     "rm Config.BBs && mkdir Config.BBs",
     {},
     Place::kBoard,
     false,
     5,
     0,
     NewListAnd({{"Config.BBs", "directory"}})},
    {"WithAttributes",
     "setfattr -n user.origin -v node1 Config.BBs",
     {},
     Place::kBoard,
     false,
     0,
     0,
     NewListAnd({{"Config.BBs", kNewConfig}}),
     "getfattr -d -m - Config.BBs"},
    {"WithAnAccessList",
     "setfacl -m u:4243:rw-,m::rw- Config.BBs",
     {},
     Place::kBoard,
     false,
     0,
     0,
     NewListAnd({{"Config.BBs", kNewConfig}}),
     "getfacl -cp Config.BBs"},
    // The owner's run of its own set-ID file: the write cleared the bits.
    {"SetUserIdOfTheRunner", "chown -R 65534:65534 . && chmod 4755 Config.BBs", kAccount,
     Place::kBoard, false, 0, 0, NewListAnd({{"Config.BBs", kNewConfig}}),
     "stat -c '%u:%g %a' Config.BBs"},
    {"SetGroupIdOfTheRunner", "chown -R 65534:65534 . && chmod 2755 Config.BBs", kAccount,
     Place::kBoard, false, 0, 0, NewListAnd({{"Config.BBs", kNewConfig}}),
     "stat -c '%u:%g %a' Config.BBs"},
    {"SetUserIdAsRoot",
     "chmod 6755 Config.BBs",
     {},
     Place::kBoard,
     false,
     0,
     0,
     NewListAnd({{"Config.BBs", kNewConfig}}),
     "stat -c '%u:%g %a' Config.BBs"},
    // A new file of a set-group-ID directory has the directory's group, for which the
    // runner, not a member, may not set the set-group-ID bit of mode 2664: the old
    // files are rewritten in place instead (where the write, as any program's, takes
    // the bit off).
    {"SetGroupIdTheRunnerCannotGive",
     "chown -R 65534:65534 . && chgrp 4242 . Varnolek.Ctl Config.BBs && chmod 2775 . && "
     "chmod 2664 Varnolek.Ctl Config.BBs",
     kAccount, Place::kBoard, false, 0, 0, NewListAnd({{"Config.BBs", kNewConfig}}),
     "stat -c '%u:%g' Varnolek.Ctl Config.BBs"},
    // Every write clears a file capability, root's too.
    {"FileCapability",
     "setcap cap_net_raw+ep Config.BBs",
     {},
     Place::kBoard,
     false,
     0,
     0,
     NewListAnd({{"Config.BBs", kNewConfig}}),
     "getcap Config.BBs; stat -c %a Config.BBs"},
    // trusted.* attributes: root sees and keeps them; the owner's run cannot see
    // them, so its new file has none.
    {"TrustedAttributeAsRoot",
     "setfattr -n trusted.origin -v node1 Config.BBs",
     {},
     Place::kBoard,
     false,
     0,
     0,
     NewListAnd({{"Config.BBs", kNewConfig}}),
     "getfattr -d -m - Config.BBs"},
    {"TrustedAttributeAsTheOwner",
     "chown -R 65534:65534 . && setfattr -n trusted.origin -v node1 Config.BBs", kAccount,
     Place::kBoard, false, 0, 0, NewListAnd({{"Config.BBs", kNewConfig}}),
     "getfattr -d -m - Config.BBs", false},

    // Root gives the new file the old one's owner; where that is refused, the run
    // ends and the old file stays with its owner.
    {"RootsChangeOfOwnerRefused", "chown 65534:65534 Varnolek.Ctl",
     InjectedBy("fchown:error=EPERM:when=1"), Place::kBoard, false, 5, 0,
     OldListAnd({{"Config.BBs", kOldConfig}}), "stat -c '%u:%g %a' Varnolek.Ctl"},

    // Another program changes the name between the walk and the open.
    // Swapped in while the run checks that it may write the product, after the walk:
    // the rewrite in place opens a FIFO that has no reader, without waiting, and the
    // walk again finds the FIFO.
    {"FifoSwappedInForAHardLinkedProduct", "ln Config.BBs Config.lnk",
     SwappingDuring("faccessat2", "1", "rm Config.BBs && mkfifo Config.BBs"), Place::kBoard, false,
     5, 0, NewListAnd({{"Config.BBs", "fifo"}, {"Config.lnk", kOldConfig}})},
    // A name gone at the check or at the open (the second open of the name, after
    // the walk's) is looked up again: now missing, the product is made anew.
    {"ProductRemovedWhileItsAccessIsChecked", "",
     SwappingDuring("faccessat2", "1", "rm Config.BBs"), Place::kBoard, false, 0, 0,
     NewListAnd({{"Config.BBs", kNewConfig}})},
    {"HardLinkedProductRemovedBeforeTheOpen", "ln Config.BBs Config.lnk",
     SwappingDuring("openat", "2", "rm Config.BBs"), Place::kBoard, false, 0, 0,
     NewListAnd({{"Config.BBs", kNewConfig}, {"Config.lnk", kOldConfig}})},
    // A read-only product saved writable while the walk looks at it: the walk sees a
    // file with no name left, looks again, and judges the new file.
    {"SavedWritableWhileTheWalkLooks", "chmod 0444 Config.BBs",
     SwappingDuring("statx", "1",
                    "cp Config.BBs .saving && chmod 0644 .saving && mv .saving Config.BBs"),
     Place::kBoard, false, 0, 0, NewListAnd({{"Config.BBs", kNewConfig}})},

    // Without files of no name: the temporary name is made only where nothing has it.
    // With no random bytes the first names are all .Varnolek.Ctl.AAAAAA.
    {"TemporaryNameTakenWithoutUnnamedFiles", "echo planted >.Varnolek.Ctl.AAAAAA",
     InjectedBy("getrandom:retval=48:when=1"), Place::kBoard, true, 0, 0,
     NewListAnd({{"Config.BBs", kNewConfig}, {".Varnolek.Ctl.XXXXXX", "8 other bytes"}})},
    // Two spellings on a file system that tells them apart: the exact one is replaced.
    {"TwoSpellingsWithoutUnnamedFiles",
     "echo other >CONFIG.BBS",
     {},
     Place::kBoard,
     true,
     0,
     0,
     NewListAnd({{"Config.BBs", kNewConfig}, {"CONFIG.BBS", "6 other bytes"}})},

    // Faults: Varnolek.Ctl is the first product, so each leaves both old files.
    {"FullDisk",
     "",
     {},
     Place::kSmallDisk,
     false,
     101,
     0,
     OldListAnd({{"Config.BBs", kOldConfig}, {"Filler", "filler"}})},
    {"SizeLimit",
     "",
     {"prlimit", "--fsize=4096"},
     Place::kBoard,
     false,
     101,
     0,
     OldListAnd({{"Config.BBs", kOldConfig}})},
    // Varnolek.Ctl (8600 bytes) is within the limit, Config.BBs (9711) is not; the
    // failed write ends the run at once, and the way out removes the temporary name
    // that the new Config.BBs had from the start.
    {"SizeLimitAtConfigWithoutUnnamedFiles",
     "",
     {"prlimit", "--fsize=9000"},
     Place::kBoard,
     true,
     101,
     0,
     NewListAnd({{"Config.BBs", kOldConfig}})},
    {"RefusedRename", "", InjectedBy("renameat:error=EPERM:when=1"), Place::kBoard, false, 5, 0,
     OldListAnd({{"Config.BBs", kOldConfig}})},
    // Killed outright between naming the complete new file and renaming it over the
    // old one: the new file stays under its temporary name.
    {"KilledAtTheRename", "", InjectedBy("renameat:signal=SIGKILL:when=1"), Place::kBoard, false,
     -1, 9, OldListAnd({{"Config.BBs", kOldConfig}, {".Varnolek.Ctl.XXXXXX", kNewList}})},
    // A missing product is linked under its own name once complete, with no
    // temporary name and no rename: a kill at the link leaves nothing, and no rename
    // comes to be killed at.
    {"MissingProductsKilledAtTheLink",
     "rm Config.BBs Varnolek.Ctl",
     InjectedBy("linkat:signal=SIGKILL:when=1"),
     Place::kBoard,
     false,
     -1,
     9,
     {}},
    {"MissingProductsKilledAtARename", "rm Config.BBs Varnolek.Ctl",
     InjectedBy("renameat:signal=SIGKILL:when=1"), Place::kBoard, false, 0, 0,
     NewListAnd({{"Config.BBs", kNewConfig}})},

    // An append-only directory: a name made there can never be removed again.
    {"AppendOnly",
     "",
     {},
     Place::kAppendOnly,
     false,
     0,
     0,
     NewListAnd({{"Config.BBs", kNewConfig}})},
    {"AppendOnlyNoOldProducts",
     "rm Config.BBs Varnolek.Ctl",
     {},
     Place::kAppendOnly,
     false,
     0,
     0,
     NewListAnd({{"Config.BBs", kNewConfig}})},
    {"AppendOnlySizeLimit",
     "rm Config.BBs Varnolek.Ctl",
     {"prlimit", "--fsize=326"},
     Place::kAppendOnly,
     false,
     101,
     0,
     {}},
    {"AppendOnlySizeLimitWithoutUnnamedFiles",
     "rm Config.BBs Varnolek.Ctl",
     {"prlimit", "--fsize=326"},
     Place::kAppendOnly,
     true,
     101,
     0,
     {}},
    {"AppendOnlyFullDiskWithoutUnnamedFiles",
     "rm Config.BBs Varnolek.Ctl",
     {},
     Place::kFullAppendOnly,
     true,
     101,
     0,
     {{"Filler", "filler"}}},
    {"AppendOnlySizeLimitOldProducts",
     "",
     {"prlimit", "--fsize=4096"},
     Place::kAppendOnly,
     false,
     101,
     0,
     OldListAnd({{"Config.BBs", kOldConfig}})},
};

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// What `command` prints, run by the shell in `directory`.
std::string OutputIn(const fs::path& directory, const std::string& command) {
  std::string output;
  FILE* pipe = popen(("cd " + Quoted(directory) + " && { " + command + "; } 2>&1").c_str(), "r");
  if (pipe == nullptr) return "(failed)";
  char buffer[512];
  std::size_t count;
  while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
  pclose(pipe);
  return output;
}

bool IsInput(const std::string& name) {
  for (const char* input : {"TarvaCFG.Dat", "MsgCFG.Dat", "EventCFG.Dat", "FileCFG.Dat"})
    if (name == input) return true;
  return false;
}

// Every entry of `directory` but the inputs, with what it holds.
Entries EntriesOf(const fs::path& directory) {
  static const std::regex kTemporary(R"(^(\.(Config\.BBs|Varnolek\.Ctl)\.)[A-Za-z0-9]{6}$)");
  Entries entries;
  for (const auto& entry : fs::directory_iterator(directory)) {
    std::string name = entry.path().filename().string();
    if (IsInput(name)) continue;
    struct stat info {};
    lstat(entry.path().c_str(), &info);
    std::string what;
    if (name == "Filler") {
      what = "filler";
    } else if (S_ISLNK(info.st_mode)) {
      what = "link to " + fs::read_symlink(entry.path()).string();
    } else if (S_ISFIFO(info.st_mode)) {
      what = "fifo";
    } else if (S_ISDIR(info.st_mode)) {
      what = "directory";
    } else if (S_ISCHR(info.st_mode)) {
      what = "device " + std::to_string(major(info.st_rdev)) + "," +
             std::to_string(minor(info.st_rdev));
    } else {
      std::vector<std::uint8_t> bytes = ContentOf(entry.path());
      what = bytes == trial::NewConfig()        ? kNewConfig
             : bytes == trial::OldConfig()      ? kOldConfig
             : bytes == trial::NewControlFile() ? kNewList
             : bytes == trial::OldControlFile() ? kOldList
                                                : std::to_string(bytes.size()) + " other bytes";
    }
    entries[std::regex_replace(name, kTemporary, "$1XXXXXX")] = what;
  }
  return entries;
}

std::string Listed(const Entries& entries) {
  std::string text;
  for (const auto& [name, what] : entries) text += "  " + name + ": " + what + "\n";
  return text.empty() ? "  (nothing)\n" : text;
}

bool ToolsAreThere() {
  return StraceIsThere() &&
         std::system("command -v setfattr getfacl setcap prlimit chattr >/dev/null 2>&1") == 0;
}

// Holds `file` open for reading in a child process for the life of the object.
class HeldOpen {
 public:
  explicit HeldOpen(const fs::path& file) {
    int handle = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (handle < 0) return;
    child_ = fork();
    if (child_ == 0) {
      pause();
      _exit(0);
    }
    close(handle);
  }
  ~HeldOpen() {
    if (child_ <= 0) return;
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  HeldOpen(const HeldOpen&) = delete;
  HeldOpen& operator=(const HeldOpen&) = delete;
  bool holding() const { return child_ > 0; }

 private:
  pid_t child_ = -1;
};

class ReplacementCases : public testing::TestWithParam<ReplacementCase> {};

TEST_P(ReplacementCases, EndAsTheTableSaysAndLeaveNoOtherName) {
  const ReplacementCase& c = GetParam();
  // Planting devices, owners, capabilities and append-only directories needs root.
  SKIP_UNLESS_ROOT();
  if (!ToolsAreThere())
    GTEST_SKIP() << "strace, attr, acl, libcap2-bin, util-linux or e2fsprogs is missing";
  ScratchDir scratch;
  fs::path board = scratch / "board";
  fs::create_directory(board);
  std::optional<SmallDisk> disk;
  if (c.place == Place::kSmallDisk || c.place == Place::kFullAppendOnly) {
    disk.emplace(board);
    if (!disk->mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here";
  }
  trial::WriteBoard(board);
  std::string prepare = *c.prepare ? std::string(c.prepare) + " && echo prepared" : "echo prepared";
  ASSERT_EQ(OutputIn(board, prepare), "prepared\n") << c.prepare;
  if (c.place == Place::kSmallDisk || c.place == Place::kFullAppendOnly) FillUp(board, "Filler");
  std::string access_before = c.access ? OutputIn(board, c.access) : "";
  std::optional<AppendOnly> append_only;
  if (c.place == Place::kAppendOnly || c.place == Place::kFullAppendOnly) {
    append_only.emplace(board);
    if (!append_only->done()) GTEST_SKIP() << "no append-only directories on " << board;
  }
  std::optional<HeldOpen> holder;
  if (c.held_open) {
    holder.emplace(board / "Config.BBs");
    ASSERT_TRUE(holder->holding());
  }
  RunOptions options;
  options.wrapper = c.runner;
  // LeakSanitizer cannot work in a traced process.
  options.environment = {"ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"};
  fs::path refusals = scratch / "refusals";
  if (c.without_unnamed_files) {
    options.environment.push_back("LD_PRELOAD=" REVERTOR_REFUSE_TMPFILE);
    options.environment.push_back("REVERTOR_TEST_TMPFILE_LOG=" + refusals.string());
  }

  RunResult run = RunRevertor(board, options);

  EXPECT_EQ(run.exit_status, c.exit_status) << run.output << run.errors;
  EXPECT_EQ(run.signal_number, c.signal_number);
  Entries after = EntriesOf(board);
  EXPECT_EQ(after, c.after) << "afterwards:\n" << Listed(after) << "expected:\n" << Listed(c.after);
  if (c.without_unnamed_files) {
    EXPECT_TRUE(fs::exists(refusals)) << "no file without a name was asked for";
  }
  if (c.access) {
    std::string access_after = OutputIn(board, c.access);
    if (c.access_kept)
      EXPECT_EQ(access_after, access_before);
    else
      EXPECT_NE(access_after, access_before);
    EXPECT_NE(access_before, "");
  }
}

INSTANTIATE_TEST_SUITE_P(ReplacementCases, ReplacementCases, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Another program saves its own Varnolek.Ctl while the run writes one where there was
// none: strace holds back the link of the run's complete new file for four seconds,
// and the other program saves two seconds after the start, when the run (which
// takes little more than its pauses) has long looked the name up. The run ends with
// 80 and leaves the other program's file as it is. Before, the new file was renamed
// over it.
TEST(ReplacementCase, NameTakenWhileTheNewFileIsWrittenIsLeftAlone) {
  if (!StraceIsThere()) GTEST_SKIP() << "strace is not installed";
  ScratchDir scratch;
  fs::path board = scratch / "board";
  fs::create_directory(board);
  trial::WriteBoard(board);
  fs::remove(board / "Config.BBs");
  fs::remove(board / "Varnolek.Ctl");
  RunOptions options;
  options.wrapper = InjectedBy("linkat:delay_enter=4000000:when=1");
  options.environment = {"ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0"};
  // The other program's save is timed against the run.
  options.real_pauses = true;
  std::thread other_program([&] {
    std::this_thread::sleep_for(std::chrono::seconds(2));
    fixture::WriteFile(board / "Varnolek.Ctl", fixture::Bytes("the other program's list"));
  });

  RunResult run = RunRevertor(board, options);
  other_program.join();

  EXPECT_EQ(run.exit_status, 80) << run.output << run.errors;
  Entries after = EntriesOf(board);
  Entries expected = {{"Varnolek.Ctl", "24 other bytes"}};
  EXPECT_EQ(after, expected) << "afterwards:\n" << Listed(after);
}

}  // namespace

// SPDX-License-Identifier: MIT
// The replacement of a product by the Windows build under Wine, case by case: each
// kind of old file under a product's name that Wine can show a Windows program, and
// each fault that can be laid on a run there, on the sample board. For every case:
// the exit status, what is under each name of the folder afterwards, and that no
// other name was left. Wine shows a Unix symbolic link as the file it leads to and
// hides one that leads nowhere or round in a loop; it shows a FIFO and a device as
// Windows shows a pipe and a character device; it keeps the Hidden and System
// attributes in an extended attribute, and makes a file's access list from its mode.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "harness/bind_mount.h"
#include "harness/directory_state.h"
#include "harness/folder_flags.h"
#include "harness/run_revertor.h"
#include "harness/scratch_dir.h"
#include "harness/small_disk.h"
#include "wine/wine_board.h"
#include "wine/wine_run.h"

namespace {

namespace fs = std::filesystem;

const std::string kOldRecord = "the earlier record";
const std::string kOldList = "the earlier list";
const std::string kLongOldRecord(20000, 'o');

enum class Old {
  kNone,              // no products yet
  kPlain,             // both products plain files
  kReadOnly,          // Config.BBs read-only (no write permission, which Wine shows so)
  kHardLinked,        // Config.BBs also named Config.Bak
  kHardLinkedLonger,  // the same, with an old record longer than the new one
  kLinkToFile,        // Config.BBs a symbolic link to Record.Dat
  kDangling,          // Config.BBs a symbolic link to Missing.Dat, which is not there
  kLooping,           // Config.BBs and Loop.Lnk symbolic links to each other
  kFifo,              // Varnolek.Ctl a FIFO
  kDevice,            // Config.BBs a character device (the null device)
  kDirectory,         // Config.BBs a folder
  kHeldOpen,          // Config.BBs held open by another Windows program, sharing nothing
  kHiddenSystem,      // Config.BBs with the Hidden and System attributes
  kHiddenSystemTwo,   // the same, beside config.bbs, another spelling
  kPrivateAccess,     // Config.BBs of mode 0600: an access list the folder does not give
  kPrivateAccessTwo,  // the same, beside config.bbs, another spelling
  kMountedOver,       // another file mounted over Config.BBs, which no rename replaces
};

// The faults laid on a run: a full disk, a file size limit, and a folder that takes
// no new names (immutable, as a folder of mode 0555 is to a user who is not root).
enum class Fault { kNone, kFullDisk, kSizeLimit, kNoNewNames };

struct ReplacementCase {
  const char* name;
  Old old;
  Fault fault;
  int exit_status;
  // Every entry of the board's folder but the inputs, as "kind:content".
  std::map<std::string, std::string> after;
  std::vector<std::string> rewritten_in_place = {};  // entries that keep their file
  const char* attributes = nullptr;                  // Config.BBs's attributes afterwards, in hex
};

std::string File(const std::string& bytes) { return "file:" + bytes; }
std::string Link(const std::string& target) { return "link:" + target; }

const ReplacementCase kCases[] = {
    {"NoOldFiles",
     Old::kNone,
     Fault::kNone,
     0,
     {{"Config.BBs", File(kNewRecord)}, {"Varnolek.Ctl", File(kNewList)}}},
    {"PlainFiles",
     Old::kPlain,
     Fault::kNone,
     0,
     {{"Config.BBs", File(kNewRecord)}, {"Varnolek.Ctl", File(kNewList)}}},
    {"ReadOnly",
     Old::kReadOnly,
     Fault::kNone,
     5,
     {{"Config.BBs", File(kOldRecord)}, {"Varnolek.Ctl", File(kNewList)}}},
    {"HardLinked",
     Old::kHardLinked,
     Fault::kNone,
     0,
     {{"Config.BBs", File(kNewRecord)},
      {"Config.Bak", File(kNewRecord)},
      {"Varnolek.Ctl", File(kNewList)}},
     {"Config.BBs", "Config.Bak"}},
    {"HardLinkedLongerThanTheNew",
     Old::kHardLinkedLonger,
     Fault::kNone,
     0,
     {{"Config.BBs", File(kNewRecord)},
      {"Config.Bak", File(kNewRecord)},
      {"Varnolek.Ctl", File(kNewList)}},
     {"Config.BBs", "Config.Bak"}},
    {"LinkToAFile",
     Old::kLinkToFile,
     Fault::kNone,
     0,
     {{"Config.BBs", Link("Record.Dat")},
      {"Record.Dat", File(kNewRecord)},
      {"Varnolek.Ctl", File(kNewList)}}},
    {"DanglingLink",
     Old::kDangling,
     Fault::kNone,
     5,
     {{"Config.BBs", Link("Missing.Dat")}, {"Varnolek.Ctl", File(kNewList)}}},
    {"LoopingLinks",
     Old::kLooping,
     Fault::kNone,
     3,
     {{"Config.BBs", Link("Loop.Lnk")},
      {"Loop.Lnk", Link("Config.BBs")},
      {"Varnolek.Ctl", File(kNewList)}}},
    {"Fifo",
     Old::kFifo,
     Fault::kNone,
     5,
     {{"Config.BBs", File(kOldRecord)}, {"Varnolek.Ctl", "other:"}}},
    {"Device",
     Old::kDevice,
     Fault::kNone,
     5,
     {{"Config.BBs", "other:"}, {"Varnolek.Ctl", File(kNewList)}}},
    {"Directory",
     Old::kDirectory,
     Fault::kNone,
     5,
     {{"Config.BBs", "directory:"}, {"Varnolek.Ctl", File(kNewList)}}},
    {"HeldOpen",
     Old::kHeldOpen,
     Fault::kNone,
     5,
     {{"Config.BBs", File(kOldRecord)}, {"Varnolek.Ctl", File(kNewList)}}},
    {"HiddenAndSystem",
     Old::kHiddenSystem,
     Fault::kNone,
     0,
     {{"Config.BBs", File(kNewRecord)}, {"Varnolek.Ctl", File(kNewList)}},
     {},
     "26"},
    {"HiddenAndSystemBesideAnotherSpelling",
     Old::kHiddenSystemTwo,
     Fault::kNone,
     0,
     {{"Config.BBs", File(kNewRecord)},
      {"config.bbs", File("another spelling")},
      {"Varnolek.Ctl", File(kNewList)}},
     {},
     "26"},
    {"PrivateAccessList",
     Old::kPrivateAccess,
     Fault::kNone,
     0,
     {{"Config.BBs", File(kNewRecord)}, {"Varnolek.Ctl", File(kNewList)}},
     {"Config.BBs"}},
    {"PrivateAccessListBesideAnotherSpelling",
     Old::kPrivateAccessTwo,
     Fault::kNone,
     0,
     {{"Config.BBs", File(kNewRecord)},
      {"config.bbs", File("another spelling")},
      {"Varnolek.Ctl", File(kNewList)}},
     {"Config.BBs"}},
    {"MountedOver",
     Old::kMountedOver,
     Fault::kNone,
     0,
     {{"Config.BBs", File(kNewRecord)}, {"Varnolek.Ctl", File(kNewList)}}},
    {"PlainFilesOnAFullDisk",
     Old::kPlain,
     Fault::kFullDisk,
     101,
     {{"Config.BBs", File(kOldRecord)}, {"Varnolek.Ctl", File(kNewList)}}},
    {"HardLinkedOnAFullDisk",
     Old::kHardLinked,
     Fault::kFullDisk,
     101,
     {{"Config.BBs", File(kOldRecord)},
      {"Config.Bak", File(kOldRecord)},
      {"Varnolek.Ctl", File(kNewList)}},
     {"Config.BBs", "Config.Bak"}},
    {"PlainFilesInAFolderTakingNoNewNames",
     Old::kPlain,
     Fault::kNoNewNames,
     0,
     {{"Config.BBs", File(kNewRecord)}, {"Varnolek.Ctl", File(kNewList)}},
     {"Config.BBs", "Varnolek.Ctl"}},
    {"NoOldFilesInAFolderTakingNoNewNames", Old::kNone, Fault::kNoNewNames, 5, {}},
    {"NoOldFilesUnderASizeLimit",
     Old::kNone,
     Fault::kSizeLimit,
     101,
     {{"Varnolek.Ctl", File(kNewList)}}},
    {"PlainFilesUnderASizeLimit",
     Old::kPlain,
     Fault::kSizeLimit,
     101,
     {{"Config.BBs", File(kOldRecord)}, {"Varnolek.Ctl", File(kNewList)}}},
    {"HardLinkedUnderASizeLimit",
     Old::kHardLinked,
     Fault::kSizeLimit,
     101,
     {{"Config.BBs", File(kOldRecord)},
      {"Config.Bak", File(kOldRecord)},
      {"Varnolek.Ctl", File(kNewList)}},
     {"Config.BBs", "Config.Bak"}},
};

bool NeedsRoot(const ReplacementCase& c) {
  return c.fault == Fault::kFullDisk || c.fault == Fault::kNoNewNames || c.old == Old::kDevice ||
         c.old == Old::kMountedOver;
}

// Sets the attributes of `file` in `board` as a Windows program does; their hex
// value afterwards, or "" when that failed.
std::string WindowsAttributes(const fs::path& board, const std::string& file,
                              const std::string& set = "") {
  std::vector<std::string> arguments = {file};
  if (!set.empty()) arguments.push_back(set);
  RunResult run = RunUnderWine(kWindowsHelpers / "file_attributes.exe", board, arguments);
  if (run.exit_status != 0) return "";
  return run.output.substr(0, run.output.find_first_of("\r\n"));
}

// Lays out the old products of `old` in `board`; `outside` is a folder beside it.
void LayOut(Old old, const ScratchDir& dir, const fs::path& board, const fs::path& outside) {
  auto write = [&](const std::string& name, const std::string& bytes) {
    dir.Write((board / name).lexically_relative(dir.path()).string(), bytes);
  };
  if (old == Old::kNone) return;
  write("Varnolek.Ctl", kOldList);
  switch (old) {
    case Old::kFifo:
      fs::remove(board / "Varnolek.Ctl");
      ASSERT_EQ(mkfifo((board / "Varnolek.Ctl").c_str(), 0644), 0);
      write("Config.BBs", kOldRecord);
      break;
    case Old::kLinkToFile:
      write("Record.Dat", kOldRecord);
      fs::create_symlink("Record.Dat", board / "Config.BBs");
      break;
    case Old::kDangling:
      fs::create_symlink("Missing.Dat", board / "Config.BBs");
      break;
    case Old::kLooping:
      fs::create_symlink("Loop.Lnk", board / "Config.BBs");
      fs::create_symlink("Config.BBs", board / "Loop.Lnk");
      break;
    case Old::kDevice:
      ASSERT_EQ(mknod((board / "Config.BBs").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
      break;
    case Old::kDirectory:
      fs::create_directory(board / "Config.BBs");
      break;
    case Old::kMountedOver:
      write("Config.BBs", "the name mounted over");
      dir.Write((outside / "Mounted.Dat").lexically_relative(dir.path()).string(), kOldRecord);
      break;
    default:
      write("Config.BBs", kOldRecord);
      break;
  }
  if (old == Old::kReadOnly) fs::permissions(board / "Config.BBs", fs::perms(0444));
  if (old == Old::kHardLinkedLonger) write("Config.BBs", kLongOldRecord);
  if (old == Old::kHardLinked || old == Old::kHardLinkedLonger)
    fs::create_hard_link(board / "Config.BBs", board / "Config.Bak");
  if (old == Old::kPrivateAccess || old == Old::kPrivateAccessTwo)
    fs::permissions(board / "Config.BBs", fs::perms(0600));
  if (old == Old::kHiddenSystemTwo || old == Old::kPrivateAccessTwo)
    write("config.bbs", "another spelling");
  if (old == Old::kHiddenSystem || old == Old::kHiddenSystemTwo) {
    ASSERT_EQ(WindowsAttributes(board, "Config.BBs", "26"), "26");
  }
}

// The run in `board`, with the fault of `fault` laid on it.
RunResult RunWithFault(Fault fault, const fs::path& board) {
  if (fault != Fault::kSizeLimit) return RunUnderWine(kWindowsRevertor, board);
  // A file size limit of 8 KiB, which Varnolek.Ctl (326 bytes) keeps within and
  // Config.BBs (9711 bytes) does not. SIGXFSZ is ignored, as it is where a program
  // meets such a limit without being killed for it: Windows programs cannot.
  RunOptions options;
  options.wrapper = {"sh",           "-c",  "trap '' XFSZ; exec \"$@\"", "sh", "prlimit",
                     "--fsize=8192", "wine"};
  options.environment = kWineEnvironment;
  return RunProgram(kWindowsRevertor, board, options);
}

class WindowsReplacementCases : public testing::TestWithParam<ReplacementCase> {};

TEST_P(WindowsReplacementCases, EndAsExpectedAndLeaveNoOtherName) {
  const ReplacementCase& c = GetParam();
  if (NeedsRoot(c) && geteuid() != 0) GTEST_SKIP() << "this case needs root (mount, mknod, chattr)";
  ScratchDir dir;
  fs::path board = dir / "board";
  fs::path outside = dir / "outside";
  fs::create_directory(board);
  fs::create_directory(outside);
  std::unique_ptr<SmallDisk> disk;
  if (c.fault == Fault::kFullDisk) {
    disk = std::make_unique<SmallDisk>(board);
    ASSERT_TRUE(disk->mounted()) << "tmpfs could not be mounted on " << board;
  }
  CopySampleInputs(board);
  LayOut(c.old, dir, board, outside);
  if (HasFatalFailure()) return;
  std::unique_ptr<BindMount> mounted;
  if (c.old == Old::kMountedOver) {
    mounted = std::make_unique<BindMount>(outside / "Mounted.Dat", board / "Config.BBs");
    ASSERT_TRUE(mounted->done()) << "mount --bind is not allowed here";
  }
  // One page is left: Varnolek.Ctl fits in it, Config.BBs does not, whether it is
  // written to a new file or its old one of one page is rewritten.
  if (c.fault == Fault::kFullDisk) FillUpLeaving(board, 4096);
  DirectoryState before = StateOf(board);
  std::unique_ptr<Immutable> no_new_names;
  if (c.fault == Fault::kNoNewNames) {
    no_new_names = std::make_unique<Immutable>(board);
    if (!no_new_names->done())
      GTEST_SKIP() << "the file system of " << board << " has no immutable folders";
  }

  RunResult run;
  {
    std::unique_ptr<HeldFile> held;
    if (c.old == Old::kHeldOpen) {
      held = std::make_unique<HeldFile>(board, "Config.BBs");
      ASSERT_TRUE(held->held()) << "Config.BBs could not be held";
    }
    run = RunWithFault(c.fault, board);
  }
  no_new_names.reset();

  EXPECT_EQ(run.exit_status, c.exit_status) << run.output << run.errors;
  std::map<std::string, std::string> expected = c.after;
  for (const char* input : kSampleInputs) expected[input] = File(Bytes(kSampleBoard / input));
  if (c.fault == Fault::kFullDisk) expected["filler"] = "file:" + before["filler"].content;
  EXPECT_EQ(ContentsOf(board), expected);
  DirectoryState after = StateOf(board);
  for (const std::string& name : c.rewritten_in_place) {
    EXPECT_EQ(after[name].inode, before[name].inode) << name << " is another file now";
  }
  if (c.old == Old::kPrivateAccess || c.old == Old::kPrivateAccessTwo) {
    EXPECT_EQ(after["Config.BBs"].mode & 0777, 0600u);
  }
  if (c.attributes) {
    EXPECT_EQ(WindowsAttributes(board, "Config.BBs"), c.attributes);
  }
  if (c.old == Old::kMountedOver) {
    mounted.reset();
    EXPECT_EQ(Bytes(outside / "Mounted.Dat"), kNewRecord) << "the mounted file was not written";
    EXPECT_EQ(Bytes(board / "Config.BBs"), "the name mounted over");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, WindowsReplacementCases, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An input that is a FIFO is refused as no file on disk before anything is read
// from it or written, as on Linux.
TEST(WindowsInputKinds, AFifoAsAnInputEndsWith5AndWritesNothing) {
  ScratchDir dir;
  CopySampleInputs(dir.path());
  fs::remove(dir / "EventCFG.Dat");
  ASSERT_EQ(mkfifo((dir / "EventCFG.Dat").c_str(), 0644), 0);
  DirectoryState before = StateOf(dir.path());

  RunResult run = RunUnderWine(kWindowsRevertor, dir.path());

  EXPECT_EQ(run.exit_status, 5) << run.output << run.errors;
  EXPECT_NE(run.output.find("Runtime error 005 at "), std::string::npos) << run.output;
  EXPECT_EQ(UnexpectedChanges(before, StateOf(dir.path())), "");
}

// What revertor-inspect --losses foresees where another program holds a file of the
// board, or a product's name is a FIFO, and what the run then does: the inspector
// opens the file as the run will, with the share modes the run asks for.
enum class InTheWay { kHeldSharingNothing, kHeldSharingReading, kFifo };

struct StopCase {
  const char* name;
  const char* file;  // the file in the way
  InTheWay in_the_way;
  const char* stop;  // the line of the report
  std::vector<std::string> written;
};

const StopCase kStopCases[] = {
    {"ProductHeldSharingNothing",
     "Config.BBs",
     InTheWay::kHeldSharingNothing,
     "The run would stop with error 005 at Config.BBs: it is in use by another program, and the "
     "run replaces it; it writes Varnolek.Ctl, but not Config.Bbs",
     {"Varnolek.Ctl"}},
    {"ProductHeldSharingReading",
     "Config.BBs",
     InTheWay::kHeldSharingReading,
     "The run would stop with error 005 at Config.BBs: it is in use by another program, and the "
     "run replaces it; it writes Varnolek.Ctl, but not Config.Bbs",
     {"Varnolek.Ctl"}},
    {"InputHeldSharingReading",
     "MsgCFG.Dat",
     InTheWay::kHeldSharingReading,
     "The run would stop with error 005 at MsgCFG.Dat: it is in use by another program, and the "
     "run opens its inputs for reading and writing; it writes neither Config.Bbs nor Varnolek.Ctl",
     {}},
    {"ProductAFifo",
     "Varnolek.Ctl",
     InTheWay::kFifo,
     "The run would stop with error 005 at Varnolek.Ctl: it is not a regular file, and the run "
     "replaces it; it writes neither Config.Bbs nor Varnolek.Ctl",
     {}},
};

class WindowsRunStops : public testing::TestWithParam<StopCase> {};

TEST_P(WindowsRunStops, AreForeseenByTheInspectorAndStopTheRunThere) {
  const StopCase& c = GetParam();
  ScratchDir dir;
  CopySampleInputs(dir.path());
  dir.Write("Config.BBs", kOldRecord);
  dir.Write("Varnolek.Ctl", kOldList);
  if (c.in_the_way == InTheWay::kFifo) {
    fs::remove(dir / c.file);
    ASSERT_EQ(mkfifo((dir / c.file).c_str(), 0644), 0);
  }
  DirectoryState before = StateOf(dir.path());

  RunResult report, run;
  {
    std::unique_ptr<HeldFile> held;
    if (c.in_the_way != InTheWay::kFifo) {
      held = std::make_unique<HeldFile>(dir.path(), c.file,
                                        c.in_the_way == InTheWay::kHeldSharingReading);
      ASSERT_TRUE(held->held()) << c.file << " could not be held";
    }
    report = RunUnderWine(kWindowsInspect, dir.path(), {"--losses"});
    run = RunUnderWine(kWindowsRevertor, dir.path());
  }

  std::vector<std::string> lines = LinesOf(report.output);
  EXPECT_NE(std::find(lines.begin(), lines.end(), c.stop), lines.end()) << report.output;
  EXPECT_EQ(run.exit_status, 5) << run.output << run.errors;
  EXPECT_EQ(UnexpectedChanges(before, StateOf(dir.path()), c.written), "");
}

INSTANTIATE_TEST_SUITE_P(Files, WindowsRunStops, testing::ValuesIn(kStopCases),
                         [](const auto& info) { return std::string(info.param.name); });

// What revertor-inspect says of a Config.BBs it cannot list, in its own words: a
// folder, as the Linux build says it, and a file that another program holds.
struct ListingRefusal {
  const char* name;
  bool held;  // Config.BBs a file held by another program, else a folder
  const char* errors;
};

const ListingRefusal kListingRefusals[] = {
    {"AFolder", false, "revertor-inspect: Config.BBs: is a directory\n"},
    {"HeldSharingNothing", true, "revertor-inspect: Config.BBs: is in use by another program\n"},
};

class WindowsInspectorRefusals : public testing::TestWithParam<ListingRefusal> {};

TEST_P(WindowsInspectorRefusals, NameTheReasonAndEndWith66) {
  const ListingRefusal& c = GetParam();
  ScratchDir dir;
  if (c.held)
    dir.Write("Config.BBs", kNewRecord);
  else
    fs::create_directory(dir / "Config.BBs");

  RunResult run;
  {
    std::unique_ptr<HeldFile> held;
    if (c.held) {
      held = std::make_unique<HeldFile>(dir.path(), "Config.BBs");
      ASSERT_TRUE(held->held()) << "Config.BBs could not be held";
    }
    run = RunUnderWine(kWindowsInspect, dir.path(), {"Config.BBs"});
  }

  EXPECT_EQ(run.exit_status, 66) << run.output << run.errors;
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.errors, c.errors);
  if (!c.held) {
    RunResult linux_run = RunInspector(dir.path(), {"Config.BBs"});
    EXPECT_EQ(run.errors, linux_run.errors);
  }
}

INSTANTIATE_TEST_SUITE_P(Listings, WindowsInspectorRefusals, testing::ValuesIn(kListingRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

// A folder that takes new names but lets none go (chattr +a): a Windows program
// cannot make a file without a name, so each product's temporary file stays there,
// complete, beside the product, which is rewritten in place (or, where there was
// none, takes the name). The run finishes; the manual says what stays.
class WindowsAppendOnlyFolder : public testing::TestWithParam<bool> {};

TEST_P(WindowsAppendOnlyFolder, GetsItsProductsAndKeepsTheTemporaryNames) {
  bool old_products = GetParam();
  if (geteuid() != 0) GTEST_SKIP() << "chattr +a needs root";
  ScratchDir dir;
  CopySampleInputs(dir.path());
  if (old_products) {
    dir.Write("Config.BBs", kOldRecord);
    dir.Write("Varnolek.Ctl", kOldList);
  }
  DirectoryState before = StateOf(dir.path());
  RunResult run;
  DirectoryState after;
  {
    AppendOnly append_only(dir.path());
    if (!append_only.done())
      GTEST_SKIP() << "the file system of " << dir.path() << " has no append-only folders";
    run = RunUnderWine(kWindowsRevertor, dir.path());
    after = StateOf(dir.path());
  }

  EXPECT_EQ(run.exit_status, 0) << run.output << run.errors;
  EXPECT_EQ(after["Config.BBs"].content, kNewRecord);
  EXPECT_EQ(after["Varnolek.Ctl"].content, kNewList);
  if (old_products) {
    EXPECT_EQ(after["Config.BBs"].inode, before["Config.BBs"].inode);
    EXPECT_EQ(after["Varnolek.Ctl"].inode, before["Varnolek.Ctl"].inode);
  }
  std::vector<std::string> left;
  for (const auto& [name, entry] : after) {
    if (before.count(name) || name == "Config.BBs" || name == "Varnolek.Ctl") continue;
    bool record = name.starts_with(".Config.BBs.");
    EXPECT_TRUE(record || name.starts_with(".Varnolek.Ctl.")) << name << " was left";
    EXPECT_EQ(entry.content, record ? kNewRecord : kNewList) << name;
    left.push_back(name);
  }
  EXPECT_EQ(left.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Products, WindowsAppendOnlyFolder, testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "WithOldProducts" : "WithoutProducts");
});

}  // namespace

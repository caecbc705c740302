// SPDX-License-Identifier: MIT
// The Windows build's products under Wine where Windows and Linux folders differ:
// a second spelling of a product's name, a product that is a symbolic link (a Unix
// link stands for a Windows one under Wine), a full disk, and an old product that
// another Windows program holds open. Each product is always there complete, as its
// old bytes or its new ones, and a failed run leaves no file of its own behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "harness/directory_state.h"
#include "harness/run_revertor.h"
#include "harness/scratch_dir.h"
#include "harness/small_disk.h"
#include "wine/wine_board.h"
#include "wine/wine_run.h"

namespace {

namespace fs = std::filesystem;

// The names a product may have in a folder, by spelling, with its old bytes.
struct Spelling {
  std::string name;
  std::string old_bytes;
};

// Second spellings of the products: the product's name refers to the entry of its
// exact spelling, else to the first of the others in byte order, as on Linux.
struct SpellingCase {
  const char* name;
  std::vector<Spelling> records;  // Config.BBs in its spellings
  std::vector<Spelling> lists;    // Varnolek.Ctl in its spellings
  const char* held;               // an entry another program holds, or nullptr
  int exit_status;
  std::vector<std::string> replaced;  // the entries that get the new bytes
};

const SpellingCase kSpellingCases[] = {
    {"ExactAndLowerCase",
     {{"Config.BBs", "the earlier record"}, {"config.bbs", "a copy from elsewhere"}},
     {{"Varnolek.Ctl", "the earlier list"}, {"varnolek.ctl", "a list from elsewhere"}},
     nullptr,
     0,
     {"Config.BBs", "Varnolek.Ctl"}},
    {"TwoOtherSpellingsOnly",
     {{"config.bbs", "lower record"}, {"CONFIG.BBS", "upper record"}},
     {{"varnolek.ctl", "lower list"}, {"VARNOLEK.CTL", "upper list"}},
     nullptr,
     0,
     {"CONFIG.BBS", "VARNOLEK.CTL"}},
    // The exact spelling cannot be replaced: the run ends with access denied, and
    // each spelling keeps its bytes.
    {"ExactSpellingHeld",
     {{"Config.BBs", "the earlier record"}, {"config.bbs", "a copy from elsewhere"}},
     {{"Varnolek.Ctl", "the earlier list"}, {"varnolek.ctl", "a list from elsewhere"}},
     "Config.BBs",
     5,
     {"Varnolek.Ctl"}},
};

class WindowsSecondSpelling : public testing::TestWithParam<SpellingCase> {};

TEST_P(WindowsSecondSpelling, KeepsEverySpellingCompleteAndReplacesTheOneNamed) {
  const SpellingCase& c = GetParam();
  ScratchDir linux_dir, windows_dir;
  for (const ScratchDir* dir : {&linux_dir, &windows_dir}) {
    CopySampleInputs(dir->path());
    for (const auto* spellings : {&c.records, &c.lists})
      for (const Spelling& spelling : *spellings) dir->Write(spelling.name, spelling.old_bytes);
  }

  RunResult windows_run;
  {
    std::unique_ptr<HeldFile> held;
    if (c.held) {
      held = std::make_unique<HeldFile>(windows_dir.path(), c.held);
      ASSERT_TRUE(held->held()) << c.held << " could not be held";
    }
    windows_run = RunUnderWine(kWindowsRevertor, windows_dir.path());
  }

  EXPECT_EQ(windows_run.exit_status, c.exit_status) << windows_run.output << windows_run.errors;
  for (const auto* spellings : {&c.records, &c.lists}) {
    const std::string& fresh = spellings == &c.records ? kNewRecord : kNewList;
    for (const Spelling& spelling : *spellings) {
      bool replaced =
          std::find(c.replaced.begin(), c.replaced.end(), spelling.name) != c.replaced.end();
      EXPECT_EQ(Bytes(windows_dir / spelling.name), replaced ? fresh : spelling.old_bytes)
          << spelling.name;
    }
  }
  std::vector<std::string> expected_entries(std::begin(kSampleInputs), std::end(kSampleInputs));
  for (const auto* spellings : {&c.records, &c.lists})
    for (const Spelling& spelling : *spellings) expected_entries.push_back(spelling.name);
  std::sort(expected_entries.begin(), expected_entries.end());
  EXPECT_EQ(windows_dir.Entries(), expected_entries);
  // Where Linux can lay out the same case, its build leaves the same folder.
  if (!c.held) {
    RunResult linux_run = RunRevertor(linux_dir.path());
    EXPECT_EQ(linux_run.exit_status, c.exit_status);
    EXPECT_EQ(ContentsOf(windows_dir.path()), ContentsOf(linux_dir.path()));
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, WindowsSecondSpelling, testing::ValuesIn(kSpellingCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Both products are symbolic links to files outside the board folder: each stays
// the same link, and the file it leads to is replaced whole by a new file with the
// new bytes, as the Linux build does.
TEST(WindowsLinkedProducts, StayLinksAndTheirFilesAreReplacedWhole) {
  ScratchDir linux_dir, windows_dir;
  for (const ScratchDir* dir : {&linux_dir, &windows_dir}) {
    fs::create_directory(*dir / "board");
    fs::create_directory(*dir / "elsewhere");
    CopySampleInputs(*dir / "board");
    dir->Write("elsewhere/record", "the earlier record, somewhat longer than the new one...");
    dir->Write("elsewhere/list", "the earlier list");
    fs::create_symlink("../elsewhere/record", *dir / "board" / "Config.BBs");
    fs::create_symlink((*dir / "elsewhere" / "list").string(), *dir / "board" / "Varnolek.Ctl");
  }
  DirectoryState before = StateOf(windows_dir / "elsewhere");

  RunResult windows_run = RunUnderWine(kWindowsRevertor, windows_dir / "board");
  RunResult linux_run = RunRevertor(linux_dir / "board");

  EXPECT_EQ(windows_run.exit_status, 0) << windows_run.output;
  EXPECT_EQ(linux_run.exit_status, 0) << linux_run.output;
  DirectoryState board = StateOf(windows_dir / "board");
  EXPECT_EQ(board["Config.BBs"].kind, "link");
  EXPECT_EQ(board["Config.BBs"].content, "../elsewhere/record");
  EXPECT_EQ(board["Varnolek.Ctl"].kind, "link");
  EXPECT_EQ(board["Varnolek.Ctl"].content, (windows_dir / "elsewhere" / "list").string());
  EXPECT_EQ(Bytes(windows_dir / "elsewhere" / "record"), kNewRecord);
  EXPECT_EQ(Bytes(windows_dir / "elsewhere" / "list"), kNewList);
  DirectoryState after = StateOf(windows_dir / "elsewhere");
  EXPECT_EQ(UnexpectedChanges(before, after, {"record", "list"}), "");
  for (const char* file : {"record", "list"})
    EXPECT_NE(after[file].inode, before[file].inode) << file << " was rewritten in place";
  EXPECT_EQ(ContentsOf(windows_dir / "elsewhere"), ContentsOf(linux_dir / "elsewhere"));
}

// A link to a folder under a product's name cannot be replaced: the run ends with
// access denied and changes nothing there, as the Linux build does.
TEST(WindowsLinkedProducts, ALinkToAFolderIsRefusedWith5) {
  ScratchDir linux_dir, windows_dir;
  for (const ScratchDir* dir : {&linux_dir, &windows_dir}) {
    fs::create_directory(*dir / "board");
    fs::create_directory(*dir / "elsewhere");
    CopySampleInputs(*dir / "board");
    dir->Write("elsewhere/kept", "kept");
    fs::create_symlink("../elsewhere", *dir / "board" / "Config.BBs");
  }
  DirectoryState before = StateOf(windows_dir / "elsewhere");

  RunResult windows_run = RunUnderWine(kWindowsRevertor, windows_dir / "board");
  RunResult linux_run = RunRevertor(linux_dir / "board");

  EXPECT_EQ(windows_run.exit_status, 5) << windows_run.output;
  EXPECT_EQ(linux_run.exit_status, 5) << linux_run.output;
  EXPECT_EQ(UnexpectedChanges(before, StateOf(windows_dir / "elsewhere")), "");
  EXPECT_EQ(ContentsOf(windows_dir / "board"), ContentsOf(linux_dir / "board"));
}

// Where the disk fills up: the free space left, and the products the run gets to
// replace before it ends.
struct FullDiskCase {
  const char* name;
  std::size_t spare;
  std::vector<std::string> written;
};

const FullDiskCase kFullDiskCases[] = {
    {"AtTheControlFile", 0, {}},
    {"AtTheLegacyRecord", 8192, {"Varnolek.Ctl"}},
};

class WindowsFullDisk : public testing::TestWithParam<FullDiskCase> {};

// The write cut short ends the run with 101, as on Linux; the product it was
// writing keeps its old bytes, and no temporary file is left.
TEST_P(WindowsFullDisk, EndsWith101AndLeavesNoFileBehind) {
  const FullDiskCase& c = GetParam();
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  ScratchDir dir;
  fs::path board = dir / "board";
  fs::create_directory(board);
  SmallDisk disk(board);
  ASSERT_TRUE(disk.mounted()) << "tmpfs could not be mounted on " << board;
  CopySampleInputs(board);
  dir.Write("board/Config.BBs", "the earlier record");
  dir.Write("board/Varnolek.Ctl", "the earlier list");
  FillUpLeaving(board, c.spare);
  DirectoryState before = StateOf(board);

  RunResult run = RunUnderWine(kWindowsRevertor, board);

  EXPECT_EQ(run.exit_status, 101) << run.output << run.errors;
  EXPECT_NE(run.output.find("Runtime error 101 at "), std::string::npos) << run.output;
  EXPECT_EQ(UnexpectedChanges(before, StateOf(board), c.written), "");
  bool list_written = !c.written.empty();
  EXPECT_EQ(Bytes(board / "Varnolek.Ctl"), list_written ? kNewList : "the earlier list");
  EXPECT_EQ(Bytes(board / "Config.BBs"), "the earlier record");
}

INSTANTIATE_TEST_SUITE_P(Places, WindowsFullDisk, testing::ValuesIn(kFullDiskCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An old product that another program holds open cannot be replaced: the run ends
// with access denied, the old file stays whole, and neither the run's temporary
// file nor one that the system makes for the exchange is left.
TEST(WindowsHeldProduct, EndsWith5AndLeavesTheOldFileAndNothingElse) {
  ScratchDir dir;
  CopySampleInputs(dir.path());
  dir.Write("Config.BBs", "the earlier record");
  dir.Write("Varnolek.Ctl", "the earlier list");
  DirectoryState before = StateOf(dir.path());

  RunResult run;
  {
    HeldFile held(dir.path(), "Config.BBs");
    ASSERT_TRUE(held.held());
    run = RunUnderWine(kWindowsRevertor, dir.path());
  }

  EXPECT_EQ(run.exit_status, 5) << run.output << run.errors;
  EXPECT_EQ(UnexpectedChanges(before, StateOf(dir.path()), {"Varnolek.Ctl"}), "");
  EXPECT_EQ(Bytes(dir / "Config.BBs"), "the earlier record");
  EXPECT_EQ(Bytes(dir / "Varnolek.Ctl"), kNewList);
}

// The host layer's own tests of temporary names that are taken (by a file, by a
// folder, the backup name too) and of a creation with every name taken, run from
// inside a Windows process, which alone knows the names it will use.
TEST(WindowsHostLayer, PassesOverTakenTemporaryNamesAndFailsWhenAllAreTaken) {
  ScratchDir dir;
  RunResult run = RunUnderWine(kWindowsHelpers / "host_layer_test.exe", dir.path());
  EXPECT_EQ(run.exit_status, 0) << run.output << run.errors;
  EXPECT_NE(run.output.find("0 failed checks"), std::string::npos) << run.output;
}

// The host layer's own tests where Wine answers otherwise than Windows, or never
// refuses: a folder that takes no new names, a link that leads nowhere, and each way
// ReplaceFileW can refuse an exchange (host_layer_test lays these answers on its own
// calls to the system).
struct HostLayerGroup {
  const char* name;
  const char* group;  // host_layer_test's argument
};

class WindowsHostLayerAnswers : public testing::TestWithParam<HostLayerGroup> {};

TEST_P(WindowsHostLayerAnswers, AreMetAsOnWindows) {
  ScratchDir dir;
  RunResult run =
      RunUnderWine(kWindowsHelpers / "host_layer_test.exe", dir.path(), {GetParam().group});
  EXPECT_EQ(run.exit_status, 0) << run.output << run.errors;
  EXPECT_NE(run.output.find("0 failed checks"), std::string::npos) << run.output;
}

const HostLayerGroup kHostLayerGroups[] = {
    {"WindowsAnswers", "windows-answers"},
    {"RefusedExchanges", "refused-exchanges"},
};

INSTANTIATE_TEST_SUITE_P(Groups, WindowsHostLayerAnswers, testing::ValuesIn(kHostLayerGroups),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

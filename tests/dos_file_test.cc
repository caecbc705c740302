// SPDX-License-Identifier: MIT
#include "host/dos_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/as_user.h"
#include "harness/directory_state.h"
#include "harness/inside_dir.h"
#include "harness/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

std::span<const std::uint8_t> BytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// A board directory with the entries that make opening an input file fail.
class DosFileIn : public testing::Test {
 protected:
  DosFileIn() : inside_(dir_.path()) {
    dir_.Write("TarvaCFG.Dat", "general");
    fs::create_directory(dir_ / "MsgCFG.Dat");
    dir_.Write("ReadOnly.Dat", "read-only");
    fs::permissions(dir_ / "ReadOnly.Dat", fs::perms(0444));
    dir_.Write("RootOnly.Dat", "root only");
    fs::permissions(dir_ / "RootOnly.Dat", fs::perms(0644));
  }

  ScratchDir dir_;
  InsideDir inside_;
};

struct OpenCase {
  const char* name;
  const char* file;
  DosError code;
};

const OpenCase kOpenCases[] = {
    {"Present", "TarvaCFG.Dat", 0},
    {"OtherLetterCase", "TARVACFG.DAT", 0},
    {"Missing", "EventCFG.Dat", 2},
    {"MissingDirectoryOnTheWay", "Board/EventCFG.Dat", 3},
    {"FileOnTheWay", "TarvaCFG.Dat/EventCFG.Dat", 3},
    {"Directory", "MsgCFG.Dat", 5},
    // DOS's read-only attribute holds for root too.
    {"ReadOnlyByMode", "ReadOnly.Dat", 5},
};

class DosOpenOf : public DosFileIn, public testing::WithParamInterface<OpenCase> {};

TEST_P(DosOpenOf, ReportsTheMsDosError) {
  const OpenCase& c = GetParam();
  DosFile file;
  EXPECT_EQ(DosOpen(file, c.file), c.code);
  if (c.code == 0) {
    EXPECT_EQ(DosClose(file), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(DosFile, DosOpenOf, testing::ValuesIn(kOpenCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A file the user may read but not write is denied at open, since input files are
// always opened for reading and writing.
TEST_F(DosFileIn, FileTheUserMayNotWriteIsAccessDenied) {
  SKIP_UNLESS_ROOT();
  int code = ResultAsUnprivilegedUser([] {
    DosFile file;
    return DosOpen(file, "RootOnly.Dat");
  });
  EXPECT_EQ(code, 5);
}

// A short read is no error and leaves the bytes not delivered as they were, so a
// buffer zeroed before the read holds zeros there.
TEST_F(DosFileIn, ShortReadLeavesTheRestOfTheBuffer) {
  DosFile file;
  ASSERT_EQ(DosOpen(file, "TarvaCFG.Dat"), 0);
  std::array<std::uint8_t, 12> buffer;
  buffer.fill(0xEE);
  ASSERT_EQ(DosRead(file, buffer), 0);
  EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 7), "general");
  for (std::size_t i = 7; i < buffer.size(); ++i) EXPECT_EQ(buffer[i], 0xEE) << "byte " << i;
  ASSERT_EQ(DosRead(file, buffer), 0) << "a read at the end of the file";
  EXPECT_EQ(DosClose(file), 0);
}

struct CreateCase {
  const char* name;
  const char* file;
  DosError code;
};

const CreateCase kCreateFailures[] = {
    {"ReadOnlyByMode", "ReadOnly.Dat", 5},
    {"Directory", "MsgCFG.Dat", 5},
    {"MissingDirectoryOnTheWay", "Board/Config.BBs", 3},
};

class DosCreateOf : public DosFileIn, public testing::WithParamInterface<CreateCase> {};

TEST_P(DosCreateOf, FailsAndLeavesTheDirectoryAsItWas) {
  const CreateCase& c = GetParam();
  DirectoryState before = StateOf(dir_.path());
  DosFile file;
  EXPECT_EQ(DosCreate(file, c.file), c.code);
  EXPECT_EQ(UnexpectedChanges(before, StateOf(dir_.path())), "");
}

INSTANTIATE_TEST_SUITE_P(DosFile, DosCreateOf, testing::ValuesIn(kCreateFailures),
                         [](const auto& info) { return std::string(info.param.name); });

// A created file takes its name only once it is complete: until the close the old
// content is what a reader sees, and no other name shows while it is written (the
// new file has none yet); afterwards nothing else is left.
TEST_F(DosFileIn, CreatedFileReplacesTheOldOneWhenClosed) {
  dir_.Write("Config.BBs", "old");
  DirectoryState before = StateOf(dir_.path());
  DosFile file;
  ASSERT_EQ(DosCreate(file, "Config.BBs"), 0);
  ASSERT_EQ(DosWrite(file, BytesOf("new record")), 0);
  ASSERT_EQ(DosWriteText(file, "\r\ntext"), 0);
  EXPECT_EQ(UnexpectedChanges(before, StateOf(dir_.path())), "");
  ASSERT_EQ(DosClose(file), 0);
  std::vector<std::uint8_t> now = dir_.Read("Config.BBs");
  EXPECT_EQ(std::string(now.begin(), now.end()), "new record\r\ntext");
  EXPECT_EQ(UnexpectedChanges(before, StateOf(dir_.path()), {"Config.BBs"}), "");
}

// Files created at once keep apart what each creation needs: each new file takes
// its own product's name, in its own directory, only at its own close, and an input
// opened meanwhile is written where it is.
TEST_F(DosFileIn, FilesCreatedAtOnceEachTakeTheirOwnName) {
  fs::create_directory(dir_ / "Board");
  dir_.Write("Board/Config.BBs", "old record");
  DosFile record, list, input;
  ASSERT_EQ(DosCreate(record, "Board/Config.BBs"), 0);
  ASSERT_EQ(DosCreate(list, "Varnolek.Ctl"), 0);
  ASSERT_EQ(DosOpen(input, "TarvaCFG.Dat"), 0);
  ASSERT_EQ(DosWrite(list, BytesOf("new ")), 0);
  ASSERT_EQ(DosWrite(record, BytesOf("new ")), 0);
  ASSERT_EQ(DosWrite(input, BytesOf("GEN")), 0);
  ASSERT_EQ(DosWrite(list, BytesOf("list")), 0);
  ASSERT_EQ(DosWrite(record, BytesOf("record")), 0);
  ASSERT_EQ(DosClose(list), 0);
  EXPECT_EQ(StateOf(dir_ / "Board").size(), 1u);
  std::vector<std::uint8_t> old_record = dir_.Read("Board/Config.BBs");
  EXPECT_EQ(std::string(old_record.begin(), old_record.end()), "old record");
  ASSERT_EQ(DosClose(input), 0);
  ASSERT_EQ(DosClose(record), 0);
  for (auto [name, content] :
       {std::pair{"Board/Config.BBs", "new record"}, std::pair{"Varnolek.Ctl", "new list"},
        std::pair{"TarvaCFG.Dat", "GENeral"}}) {
    std::vector<std::uint8_t> now = dir_.Read(name);
    EXPECT_EQ(std::string(now.begin(), now.end()), content) << name;
  }
  EXPECT_EQ(StateOf(dir_ / "Board").size(), 1u);
}

// A write that stores fewer bytes than asked, as on a full disk, is a disk write
// error.
TEST(DosFile, WriteToAFullDeviceIsADiskWriteError) {
  DosFile file;
  ASSERT_EQ(DosCreate(file, "/dev/full"), 0);
  EXPECT_EQ(DosWrite(file, BytesOf("record")), 101);
  DosClose(file);
}

// A chain of links is followed up to its 40th link; one more, and the name leads
// nowhere (path not found), as the host's own limit on links in a path says.
struct ChainCase {
  const char* name;
  int links;
  DosError code;
};

const ChainCase kChains[] = {
    {"FortyLinks", 40, 0},
    {"FortyOneLinks", 41, 3},
};

class LinkChainOf : public DosFileIn, public testing::WithParamInterface<ChainCase> {};

TEST_P(LinkChainOf, IsFollowedUpToItsFortiethLink) {
  const ChainCase& c = GetParam();
  // Chain1.Dat -> Chain2.Dat -> ... -> ChainN.Dat -> TarvaCFG.Dat
  for (int link = 1; link <= c.links; ++link) {
    std::string target =
        link == c.links ? "TarvaCFG.Dat" : "Chain" + std::to_string(link + 1) + ".Dat";
    fs::create_symlink(target, dir_ / ("Chain" + std::to_string(link) + ".Dat"));
  }
  DosFile file;
  EXPECT_EQ(DosOpen(file, "Chain1.Dat"), c.code);
  if (c.code == 0) {
    EXPECT_EQ(DosClose(file), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(DosFile, LinkChainOf, testing::ValuesIn(kChains),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

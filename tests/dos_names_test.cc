// SPDX-License-Identifier: MIT
#include "host/dos_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness/inside_dir.h"
#include "harness/scratch_dir.h"

namespace {

// The host name used for a DOS name: the exact spelling when it exists, else the
// first entry in byte order that differs only in letter case, else the name as
// given, which a new file then gets.
struct NameCase {
  const char* name;
  std::vector<std::string> entries;
  std::string dos_name;
  std::string host_name;
};

const NameCase kNameCases[] = {
    {"ExactSpelling", {"TarvaCFG.Dat"}, "TarvaCFG.Dat", "TarvaCFG.Dat"},
    {"UpperCaseEntry", {"TARVACFG.DAT"}, "TarvaCFG.Dat", "TARVACFG.DAT"},
    {"LowerCaseEntry", {"msgcfg.dat"}, "MsgCFG.Dat", "msgcfg.dat"},
    {"ExactSpellingWins",
     {"TARVACFG.DAT", "TarvaCFG.Dat", "tarvacfg.dat"},
     "TarvaCFG.Dat",
     "TarvaCFG.Dat"},
    {"FirstInByteOrder",
     {"tarvacfg.dat", "TarvaCfg.Dat", "TARVACFG.DAT"},
     "TarvaCFG.Dat",
     "TARVACFG.DAT"},
    {"NoEntryKeepsTheGivenSpelling", {"Other.Dat"}, "Config.BBs", "Config.BBs"},
    {"SimilarNameIsNoMatch", {"Config.Bbs.old", "XConfig.Bbs"}, "Config.BBs", "Config.BBs"},
    {"InSubdirectory", {"Board/CONFIG.BBS"}, "Board/Config.BBs", "Board/CONFIG.BBS"},
    {"MissingDirectory", {}, "Board/Config.BBs", "Board/Config.BBs"},
};

class HostNameOfDosName : public testing::TestWithParam<NameCase> {};

TEST_P(HostNameOfDosName, MatchesWithoutRegardToCase) {
  const NameCase& c = GetParam();
  ScratchDir dir;
  for (const std::string& entry : c.entries) {
    if (entry.find('/') != std::string::npos)
      std::filesystem::create_directories((dir / entry).parent_path());
    dir.Write(entry, "");
  }
  InsideDir inside(dir.path());
  EXPECT_EQ(HostNameOf(c.dos_name), c.host_name);
}

INSTANTIATE_TEST_SUITE_P(DosNames, HostNameOfDosName, testing::ValuesIn(kNameCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A directory whose entries take many reads of the kernel's listing: the first match
// in byte order is found among all of them, not only among those of the first read.
TEST(DosNames, MatchesAmongEntriesOfEveryRead) {
  ScratchDir dir;
  dir.Write("varnolek.ctl", "");
  for (int i = 0; i < 400; ++i)
    dir.Write("Other-area-file-with-a-long-name-" + std::to_string(i) + ".Dat", "");
  dir.Write("VARNOLEK.CTL", "");
  InsideDir inside(dir.path());
  EXPECT_EQ(HostNameOf("Varnolek.Ctl"), "VARNOLEK.CTL");
  EXPECT_TRUE(FindFirstEntry("other-AREA-file-with-a-long-name-399.dat"));
  EXPECT_FALSE(FindFirstEntry("Other-area-file-with-a-long-name-400.Dat"));
}

}  // namespace

// SPDX-License-Identifier: MIT
#include "run/file_presence.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "harness/as_user.h"
#include "harness/inside_dir.h"
#include "harness/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// A board directory with one of each kind of entry that DOS's search admits.
class FileExistsIn : public testing::Test {
 protected:
  // Lays out the entries that the queries below look for. The queries are relative names, so they
  // depend on inside_ being set up on this directory.
  FileExistsIn() : inside_(dir_.path()) {
    dir_.Write("TarvaCFG.Dat", "");
    fs::create_directory(dir_ / "MsgCFG.Dat");
    dir_.Write(".hidden", "");
    // The link's target does not exist, so a check that followed links would miss this entry.
    fs::create_symlink("nowhere", dir_ / "EventCFG.Dat");
    dir_.Write("Locked.Dat", "");
    // Without permissions the file cannot be opened by an ordinary user, but its name can still be
    // found in the directory.
    fs::permissions(dir_ / "Locked.Dat", fs::perms::none);
    fs::create_directory(dir_ / "Sub");
    dir_.Write("Sub/FILECFG.DAT", "");
    // Exactly as long as the longest query after cutting, for the length cases at the end of the
    // table.
    dir_.Write(std::string(79, 'n'), "");
  }

  // Must be declared before inside_, whose constructor uses its path. Members are destroyed in
  // reverse, so inside_ is also gone before the directory is.
  ScratchDir dir_;
  InsideDir inside_;
};

struct PresenceCase {
  const char* name;
  std::string query;
  bool present;
};

// Names match without regard to case, and "?" stands for exactly one character. Only the query is
// cut: 100 letters shrink to 79 and match the entry of 79, while a query of 78 is not taken as the
// start of that entry.
const PresenceCase kPresenceCases[] = {
    {"PlainFile", "TarvaCFG.Dat", true},
    {"Directory", "MsgCFG.Dat", true},
    {"HiddenFile", ".hidden", true},
    {"DanglingLink", "EventCFG.Dat", true},
    {"FileWithoutPermissions", "Locked.Dat", true},
    {"Missing", "FileCFG.Dat", false},
    {"EmptyName", "", false},
    {"InMissingDirectory", "Nowhere/TarvaCFG.Dat", false},
    {"UnderAFile", "TarvaCFG.Dat/TarvaCFG.Dat", false},
    {"InSubdirectory", "Sub/FILECFG.DAT", true},
    {"LowerCase", "tarvacfg.dat", true},
    {"UpperCase", "TARVACFG.DAT", true},
    {"OtherCaseInSubdirectory", "Sub/FileCFG.Dat", true},
    {"StarMatchesAny", "*.dat", true},
    {"QuestionMarkMatchesOne", "Tarva?FG.Dat", true},
    {"QuestionMarkNeedsACharacter", "TarvaCFG.Dat?", false},
    {"StarMatchingNothing", "*.Ctl", false},
    {"WildcardInSubdirectory", "Sub/*", true},
    // Names are cut to 79 characters before the search.
    {"CutTo79Characters", std::string(100, 'n'), true},
    {"EightyCharactersMatchTheirFirst79", std::string(79, 'n') + "x", true},
    {"LongerEntryIsNotMatchedByItsStart", std::string(78, 'n'), false},
};

// Joins the directory fixture with the case parameter, so each case gets a fresh directory.
class FileExistsOf : public FileExistsIn, public testing::WithParamInterface<PresenceCase> {};

TEST_P(FileExistsOf, AnswersWhetherAnEntryMatches) {
  const PresenceCase& c = GetParam();
  EXPECT_EQ(FileExists(TextOf(c.query)), c.present) << "[" << c.query << "]";
}

INSTANTIATE_TEST_SUITE_P(FileExists, FileExistsOf, testing::ValuesIn(kPresenceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A directory that may not be searched is an error of the search: false, not a
// failure.
TEST_F(FileExistsIn, DirectoryThatMayNotBeSearchedGivesFalse) {
  SKIP_UNLESS_ROOT();
  // Leaves group and others no rights on Sub, so another user can neither reach a name inside it
  // nor list it for the wildcard.
  fs::permissions(dir_ / "Sub", fs::perms::owner_all);
  // Both forms of query are tried, and the answer comes back as a number: 0 means that neither
  // found anything.
  int answer = ResultAsUnprivilegedUser(
      [] { return FileExists(TextOf("Sub/FILECFG.DAT")) || FileExists(TextOf("Sub/*")) ? 1 : 0; });
  EXPECT_EQ(answer, 0);
  // The same user finds the files once the directory is open to it.
  fs::permissions(dir_ / "Sub", fs::perms::all);
  // Without this check the 0 above could just mean that the other user never reaches the board
  // directory.
  EXPECT_EQ(ResultAsUnprivilegedUser([] { return FileExists(TextOf("Sub/filecfg.dat")) ? 1 : 0; }),
            1);
}

}  // namespace

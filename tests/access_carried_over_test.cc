// SPDX-License-Identifier: MIT
// A product that a run replaces keeps who may use it: its access control list, its
// extended attributes, its group (and owner), as getfacl, getfattr and stat show
// them, are the same after the run as before. Where the run cannot give the new file
// exactly the old access (a group the runner is not in, another user's file, an
// attribute the runner may not read), it rewrites the old file in place instead, so
// the access stays all the same. The new content is there either way.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "harness/run_revertor.h"
#include "harness/scratch_dir.h"
#include "harness/trial_board.h"

namespace {

namespace fs = std::filesystem;

// What `command` prints on its standard output; "(failed)" after it when it fails.
std::string OutputOf(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "(failed)";
  char buffer[512];
  std::size_t count;
  while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
  if (pclose(pipe) != 0) output += "(failed)";
  return output;
}

std::string Quoted(const fs::path& path) { return "'" + path.string() + "'"; }

// Who may use `file`: owner, group and mode, its access control list and every
// extended attribute with its value.
std::string AccessOf(const fs::path& file) {
  return OutputOf("stat -c '%u:%g %a' " + Quoted(file)) +
         OutputOf("getfacl -cp " + Quoted(file) + " 2>/dev/null") +
         OutputOf("getfattr -hd -m - --absolute-names " + Quoted(file) + " 2>/dev/null");
}

ino_t InodeOf(const fs::path& file) {
  struct stat info {};
  stat(file.c_str(), &info);
  return info.st_ino;
}

struct AccessCase {
  const char* name;
  // Shell commands run as root in the board directory before the run, on the two
  // products of the earlier run ("$p" in turn each of them).
  const char* prepare;
  // What the run is started under; empty for root.
  std::vector<std::string> runner;
  bool in_place;  // whether the products are rewritten in their old files
};

const std::vector<std::string> kAccount = {"setpriv", "--reuid=65534", "--regid=65534",
                                           "--clear-groups"};
const std::vector<std::string> kAccountInGroup4242 = {"setpriv", "--reuid=65534", "--regid=65534",
                                                      "--groups=4242"};

const AccessCase kAccessCases[] = {
    // Before, the mask became group bits: every member of the group could read and write.
    {"AccessListOfTheOldFile", "setfacl -m u:4243:rw-,g::---,m::rw- \"$p\"", {}, false},
    // Before, the new file took the directory's default list: user 4243 could read it.
    {"DefaultAccessListOfTheDirectory", "chmod 0640 \"$p\"; setfacl -d -m u:4243:r-- .", {}, false},
    // The new file's inherited list differs from the old file's own: it is replaced.
    {"AccessListOtherThanTheDirectorysDefault",
     "setfacl -m u:4244:rw- \"$p\"; setfacl -d -m u:4243:r-- .",
     {},
     false},
    {"ExtendedAttributes", "setfattr -n user.origin -v node1 \"$p\"", {}, false},
    {"GroupOfTheRunnersOtherGroup", "chgrp 4242 \"$p\"; chmod 0660 \"$p\"", kAccountInGroup4242,
     false},
    // The runner may not give the new file that group, nor another user's file its
    // owner; an attribute it may not read it cannot copy.
    {"GroupTheRunnerIsNotIn", "chgrp 4242 \"$p\"; chmod 0666 \"$p\"", kAccount, true},
    {"AnotherUsersFile", "chown 65533:65533 \"$p\"; chmod 0666 \"$p\"", kAccount, true},
    // The group is the runner's own: only the owner is another user's.
    {"AnotherUsersFileOfTheRunnersGroup", "chown 65533:65534 \"$p\"; chmod 0666 \"$p\"", kAccount,
     true},
    // Set-group-ID without group execution, which a write by a member of the group
    // leaves alone: the new file has the bit too.
    {"SetGroupIdWithoutGroupExecution", "chgrp 4242 \"$p\"; chmod 2664 \"$p\"", kAccountInGroup4242,
     false},
    {"AttributeTheRunnerMayNotRead", "setfattr -n user.origin -v node1 \"$p\"; chmod 0200 \"$p\"",
     kAccount, true},
};

class AccessCarriedOver : public testing::TestWithParam<AccessCase> {};

TEST_P(AccessCarriedOver, IsTheSameAfterTheRun) {
  const AccessCase& c = GetParam();
  if (geteuid() != 0) GTEST_SKIP() << "setting up owners and access lists needs root";
  if (std::system("getfacl --version >/dev/null 2>&1 && getfattr --version >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "getfacl and getfattr are not installed (packages acl, attr)";
  ScratchDir scratch;
  fs::path board = scratch / "board";
  fs::create_directory(board);
  trial::WriteBoard(board);
  ASSERT_EQ(std::system(("chown -R 65534:65534 " + Quoted(board)).c_str()), 0);
  std::string prepare = "cd " + Quoted(board) + " && for p in Varnolek.Ctl Config.BBs; do " +
                        c.prepare + " || exit 1; done";
  if (std::system(prepare.c_str()) != 0)
    GTEST_SKIP() << "this file system does not take access lists or extended attributes";
  std::string config_before = AccessOf(board / "Config.BBs");
  std::string list_before = AccessOf(board / "Varnolek.Ctl");
  ino_t config_inode = InodeOf(board / "Config.BBs");
  ino_t list_inode = InodeOf(board / "Varnolek.Ctl");
  RunOptions options;
  options.wrapper = c.runner;

  RunResult run = RunRevertor(board, options);

  ASSERT_EQ(run.exit_status, 0) << run.output << run.errors;
  EXPECT_EQ(AccessOf(board / "Config.BBs"), config_before);
  EXPECT_EQ(AccessOf(board / "Varnolek.Ctl"), list_before);
  EXPECT_EQ(InodeOf(board / "Config.BBs") == config_inode, c.in_place);
  EXPECT_EQ(InodeOf(board / "Varnolek.Ctl") == list_inode, c.in_place);
  EXPECT_EQ(trial::ProductState(board / "Config.BBs", trial::OldConfig(), trial::NewConfig()),
            "complete");
  EXPECT_EQ(
      trial::ProductState(board / "Varnolek.Ctl", trial::OldControlFile(), trial::NewControlFile()),
      "complete");
  EXPECT_EQ(trial::StrayEntries(board), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(AccessCarriedOver, AccessCarriedOver, testing::ValuesIn(kAccessCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

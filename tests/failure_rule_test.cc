// SPDX-License-Identifier: MIT
#include "run/failure_rule.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <string>

// Locations made as if in other source files, by #line at the end of this file.
namespace elsewhere {
CallSite InWriteAtLine77();
CallSite InWriteAtLine77OfAnotherCheckout();
CallSite AtLine2748();
}  // namespace elsewhere

namespace {

using elsewhere::AtLine2748;
using elsewhere::InWriteAtLine77;
using elsewhere::InWriteAtLine77OfAnotherCheckout;

std::string Hex4(unsigned value) {
  char text[8];
  std::snprintf(text, sizeof text, "%04X", value);
  return text;
}

// 3416 is FNV-1a of "write_at.cc", 0xABEA9FFC, folded to 16 bits: 0xABEA ^ 0x9FFC.
TEST(FailureRule, LocationIsTheFileNumberAndTheLineInUpperCaseHex) {
  EXPECT_EQ(LocationOf(InWriteAtLine77()), "3416:004D");
  EXPECT_EQ(LocationOf(AtLine2748()).substr(4), ":0ABC");
  EXPECT_TRUE(
      std::regex_match(LocationOf(CallSite::Current()), std::regex("[0-9A-F]{4}:[0-9A-F]{4}")));
}

// The number does not depend on where the sources were built.
TEST(FailureRule, FileNumberDependsOnlyOnTheBaseName) {
  EXPECT_EQ(LocationOf(InWriteAtLine77()), LocationOf(InWriteAtLine77OfAnotherCheckout()));
  EXPECT_EQ(FileNumberOf("/a/b/run/write_at.cc"), FileNumberOf("write_at.cc"));
  EXPECT_NE(FileNumberOf("write_at.cc"), FileNumberOf("write_at.h"));
}

// Two hosts' implementations of one unit of the host layer have the same base name
// and are never built into one program.
bool SameHostUnit(const std::filesystem::path& a, const std::filesystem::path& b) {
  auto in_host_layer = [](const std::filesystem::path& path) { return *path.begin() == "host"; };
  return in_host_layer(a) && in_host_layer(b) && a.filename() == b.filename();
}

// Each check has a location of its own only while no two source files of the
// program share a number.
TEST(FailureRule, NoTwoSourceFilesShareANumber) {
  std::map<std::uint16_t, std::filesystem::path> owners;
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(REVERTOR_SOURCE_DIR)) {
    if (!entry.is_regular_file()) continue;
    std::string extension = entry.path().extension().string();
    if (extension != ".cc" && extension != ".h") continue;
    ++files;
    std::filesystem::path name = entry.path().lexically_relative(REVERTOR_SOURCE_DIR);
    auto [owner, added] = owners.emplace(FileNumberOf(name.string()), name);
    EXPECT_TRUE(added || SameHostUnit(name, owner->second))
        << name << " and " << owner->second << " share the number " << Hex4(owner->first);
  }
  EXPECT_GT(files, 20) << "the source tree was not found at " << REVERTOR_SOURCE_DIR;
}

struct MessageCase {
  const char* name;
  DosError code;
  const char* message;  // for a check at line 77 of write_at.cc
  const char* meaning;  // on standard error
};

const MessageCase kMessageCases[] = {
    {"FileNotFound", 2, "Runtime error 002 at 3416:004D.\r\n", "file not found"},
    {"AccessDenied", 5, "Runtime error 005 at 3416:004D.\r\n", "access denied"},
    {"InvalidHandle", 6, "Runtime error 006 at 3416:004D.\r\n", "invalid handle"},
    {"DiskWriteError", 101, "Runtime error 101 at 3416:004D.\r\n", "disk write error"},
    {"WriteFault", 160, "Runtime error 160 at 3416:004D.\r\n", "write fault"},
    {"ReadFault", 161, "Runtime error 161 at 3416:004D.\r\n", "read fault"},
    {"GeneralFailure", 162, "Runtime error 162 at 3416:004D.\r\n", "general failure"},
    {"OutOfMemory", 203, "Runtime error 203 at 3416:004D.\r\n", "out of memory"},
};

class RuntimeErrorMessageFor : public testing::TestWithParam<MessageCase> {};

TEST_P(RuntimeErrorMessageFor, HasThreeDigitsTheLocationAndALineEnd) {
  EXPECT_EQ(RuntimeErrorTextOf(GetParam().code, InWriteAtLine77()).view(), GetParam().message);
}

// The line on standard error: what the call worked on, the call, the meaning, and
// the message's code and location.
TEST_P(RuntimeErrorMessageFor, HasItsNoteForStandardError) {
  const MessageCase& c = GetParam();
  std::string message = c.message;
  EXPECT_EQ(RuntimeErrorNote(c.code, InWriteAtLine77(), {"create", "Config.BBs"}).view(),
            "revertor: Config.BBs: create: " + std::string(c.meaning) + " (" +
                message.substr(0, message.size() - 3) + ")\n");
}

INSTANTIATE_TEST_SUITE_P(FailureRule, RuntimeErrorMessageFor, testing::ValuesIn(kMessageCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// Nothing below this point may use the real file name or line of this file.
namespace elsewhere {
#line 77 "/home/builder/revertor/src/run/write_at.cc"
CallSite InWriteAtLine77() { return CallSite::Current(); }
#line 77 "elsewhere/run/write_at.cc"
CallSite InWriteAtLine77OfAnotherCheckout() { return CallSite::Current(); }
#line 2748 "failure_rule_test.cc"
CallSite AtLine2748() { return CallSite::Current(); }
}  // namespace elsewhere

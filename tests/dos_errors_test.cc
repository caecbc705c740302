// SPDX-License-Identifier: MIT
#include "host/dos_errors.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

struct ErrorCase {
  const char* name;
  int errno_value;
  DosOperation operation;
  DosError code;
};

constexpr DosOperation kOpen = DosOperation::kOpen;
constexpr DosOperation kRead = DosOperation::kRead;
constexpr DosOperation kWrite = DosOperation::kWrite;
constexpr DosOperation kClose = DosOperation::kClose;

// The host errors whose code depends on the operation that met them, and one that no
// rule names; the others are one row each of the host's table.
const ErrorCase kErrorCases[] = {
    {"ReadOnlyFileSystemAtOpen", EROFS, kOpen, 5},
    {"ReadOnlyFileSystemOnWrite", EROFS, kWrite, 150},
    {"IoErrorOnWrite", EIO, kWrite, 160},
    {"IoErrorOnRead", EIO, kRead, 161},
    {"IoErrorOnOpen", EIO, kOpen, 162},
    {"IoErrorOnClose", EIO, kClose, 162},
    // A pipe whose reader has gone is an output closed: invalid handle.
    {"BrokenPipe", EPIPE, kWrite, 6},
    // An error the table does not name is a general failure.
    {"CrossDeviceLink", EXDEV, kClose, 162},
};

class DosErrorOfHostError : public testing::TestWithParam<ErrorCase> {};

TEST_P(DosErrorOfHostError, IsTheMsDosNumber) {
  const ErrorCase& c = GetParam();
  EXPECT_EQ(DosErrorOf(c.errno_value, c.operation), c.code)
      << std::strerror(c.errno_value) << " (errno " << c.errno_value << ")";
}

INSTANTIATE_TEST_SUITE_P(DosErrors, DosErrorOfHostError, testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every host error gives a code the failure rule can show in three digits, and none
// is 0 (success), 203 (memory) or 255 (break), which no file operation may report.
TEST(DosErrors, EveryHostErrorIsAFileOperationCode) {
  for (int value = 1; value < 134; ++value) {
    for (DosOperation operation : {kOpen, kRead, kWrite, kClose}) {
      DosError code = DosErrorOf(value, operation);
      SCOPED_TRACE(std::string(std::strerror(value)) + " (errno " + std::to_string(value) + ")");
      EXPECT_GT(code, 0);
      EXPECT_LE(code, 162);
    }
  }
}

}  // namespace

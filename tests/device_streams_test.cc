// SPDX-License-Identifier: MIT
// A character device under one of the run's names, reached through a link, is read
// or written as a plain stream of bytes, and the run finishes. (A FIFO or a socket
// there ends the run; see the run's failures.)
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness/board_fixture.h"
#include "harness/legacy_expectation.h"
#include "harness/run_revertor.h"
#include "harness/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// Empty inputs but for one listed file area, and the products of an earlier run.
void WriteBoard(const ScratchDir& dir) {
  fixture::WriteInputs(
      dir.path(), {.file_areas = fixture::FileOf({fixture::FileArea{"Uploads", "C:\\UP\\", 7}})});
  dir.Write(fixture::kLegacyConfigFile, "old legacy record\r\n");
  dir.Write(fixture::kControlFile, "old control file\r\n");
}

struct DeviceCase {
  const char* name;
  const char* file;
  const char* device;
};

const DeviceCase kDevices[] = {
    // Zeros from /dev/zero read as the zero records an empty file gives.
    {"MessageAreasFromZeroDevice", "MsgCFG.Dat", "/dev/zero"},
    {"EventsFromNullDevice", "EventCFG.Dat", "/dev/null"},
    {"ControlFileToNullDevice", "Varnolek.Ctl", "/dev/null"},
    {"ConfigToNullDevice", "Config.BBs", "/dev/null"},
};

// A run that waits is cut off, so that it fails the test instead of stalling it.
const std::vector<std::string> kCutOffAfter20Seconds = {"timeout", "-s", "KILL", "20"};

class Device : public testing::TestWithParam<DeviceCase> {};

TEST_P(Device, IsAPlainStreamOfBytes) {
  const DeviceCase& c = GetParam();
  ScratchDir dir;
  WriteBoard(dir);
  fs::remove(dir / c.file);
  fs::create_symlink(c.device, dir / c.file);

  RunOptions options;
  options.wrapper = kCutOffAfter20Seconds;
  RunResult run = RunRevertor(dir.path(), options);

  ASSERT_EQ(run.exit_status, 0) << run.output << run.errors;
  EXPECT_EQ(fs::read_symlink(dir / c.file), c.device);
  if (std::string(c.file) != fixture::kLegacyConfigFile) {
    EXPECT_EQ(fixture::Differences(fixture::ConfigOfZeroBoard(true), dir.Read("Config.BBs")), "");
  }
}

INSTANTIATE_TEST_SUITE_P(DeviceStreams, Device, testing::ValuesIn(kDevices),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

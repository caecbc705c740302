// SPDX-License-Identifier: MIT
// The inspector's JSON listing is written file by file: its heap at its peak is
// that of one file's listing, whether it is given four files or a thousand. A
// counter preloaded into the binary (tests/fault/heap_peak.cc) sums the live blocks
// from the first file's buffer on.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "harness/run_revertor.h"
#include "harness/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr char kFirstFileSize[] = "2084";  // TarvaCFG.Dat's buffer starts the count
const std::vector<std::string> kInputs = {"TarvaCFG.Dat", "MsgCFG.Dat", "EventCFG.Dat",
                                          "FileCFG.Dat"};

// The peak of live heap bytes of a JSON listing of the sample board's four inputs,
// each named `times` times; -1 when the counter logged none.
long PeakOfListing(int times) {
  ScratchDir dir;
  for (const std::string& input : kInputs)
    fs::copy_file(fs::path(REVERTOR_SAMPLE_DIR) / input, dir / input);
  std::vector<std::string> arguments = {"--json"};
  for (int i = 0; i < times; ++i) arguments.insert(arguments.end(), kInputs.begin(), kInputs.end());
  ScratchDir log_dir;
  RunOptions options;
  options.arguments = arguments;
  options.environment = {"LD_PRELOAD=" REVERTOR_HEAP_PEAK, "ASAN_OPTIONS=verify_asan_link_order=0",
                         std::string("REVERTOR_TEST_HEAP_FROM_SIZE=") + kFirstFileSize,
                         "REVERTOR_TEST_HEAP_LOG=" + (log_dir / "heap").string()};
  RunResult run = RunProgram(REVERTOR_INSPECT, dir.path(), options);
  EXPECT_EQ(run.exit_status, 0) << run.errors;
  EXPECT_GT(run.output.size(), static_cast<std::size_t>(times) * 100000);
  std::ifstream in(log_dir / "heap");
  std::string word;
  long peak = -1;
  if (!(in >> word >> peak) || word != "peak") return -1;
  return peak;
}

TEST(InspectorMemory, JsonListingOfAThousandFilesHoldsNoMoreThanOfFour) {
  long four = PeakOfListing(1);
  long thousand = PeakOfListing(250);
  ASSERT_GT(four, 0);
  EXPECT_LE(thousand, four + 64 * 1024) << "four files: " << four << ", 1,000 files: " << thousand;
  EXPECT_LT(thousand, 10L * 1024 * 1024);
}

}  // namespace

// SPDX-License-Identifier: MIT
// The run's own heap at its peak, on the sample board: the two work buffers and the
// 200 file area records held at once while Varnolek.Ctl is written, 2084 + 9711 +
// 200 x 234 = 58,595 bytes, and not a byte more, both in a directory that
// holds only the four inputs (where each product's name is looked up in the
// directory) and in a re-run where the products exist. A counter preloaded into the
// binary (tests/fault/heap_peak.cc) sums the live blocks from the run's first work
// buffer on, so the C++ runtime's own pool, taken before the run, is left out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "harness/run_revertor.h"
#include "harness/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kGeneralRecordSize = 2084;
constexpr std::size_t kDesignBudget = kGeneralRecordSize + 9711 + 200 * 234;

struct HeapCase {
  const char* name;
  bool products_exist;
};

const HeapCase kHeapCases[] = {{"OnlyTheInputs", false}, {"ProductsOfAnEarlierRun", true}};

void PrintTo(const HeapCase& c, std::ostream* os) { *os << c.name; }

// The greatest number of bytes the run held on the heap, as the counter logged it.
long PeakIn(const fs::path& log) {
  std::ifstream in(log);
  std::string word;
  long peak = -1;
  if (!(in >> word >> peak) || word != "peak") return -1;
  std::string rest;
  if (in >> rest) return -1;  // the counter's table ran full
  return peak;
}

class HeapBudget : public testing::TestWithParam<HeapCase> {};

TEST_P(HeapBudget, PeakIsTheRunsBuffersOnly) {
  ScratchDir dir;
  for (const char* input : {"TarvaCFG.Dat", "MsgCFG.Dat", "EventCFG.Dat", "FileCFG.Dat"})
    fs::copy_file(fs::path(REVERTOR_SAMPLE_DIR) / input, dir / input);
  if (GetParam().products_exist) {
    ASSERT_EQ(RunRevertor(dir.path()).exit_status, 0);
  }
  ScratchDir log_dir;
  RunOptions options;
  options.environment = {"LD_PRELOAD=" REVERTOR_HEAP_PEAK, "ASAN_OPTIONS=verify_asan_link_order=0",
                         "REVERTOR_TEST_HEAP_FROM_SIZE=" + std::to_string(kGeneralRecordSize),
                         "REVERTOR_TEST_HEAP_LOG=" + (log_dir / "heap").string()};

  RunResult run = RunRevertor(dir.path(), options);

  ASSERT_EQ(run.exit_status, 0) << run.output << run.errors;
  long peak = PeakIn(log_dir / "heap");
  // At least the buffers themselves: the counter saw the records held at once.
  EXPECT_GE(peak, static_cast<long>(kDesignBudget));
  // Not a byte more: the names the run looks up and creates fit in their strings
  // and in fixed places, and the walk's steps are on the stack.
  EXPECT_LE(peak, static_cast<long>(kDesignBudget))
      << peak - static_cast<long>(kDesignBudget) << " bytes beyond the run's buffers";
}

INSTANTIATE_TEST_SUITE_P(HeapBudget, HeapBudget, testing::ValuesIn(kHeapCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

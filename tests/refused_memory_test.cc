// SPDX-License-Identifier: MIT
// Memory refused anywhere in a run, beyond the buffers that out_of_memory_test.cc
// refuses one by one.
//
// The run in an address space (RLIMIT_AS) or a data segment (RLIMIT_DATA) too small
// for it, at every limit one page apart from the least that the program starts in
// (its --version answers) to the least that the whole run finishes in, on a
// terminal. Wherever memory runs out, for a buffer, a name, a step of a path's walk
// or a temporary name, the run ends with 203 and its run-time error message, the
// terminal is given back, the inputs are unchanged and each product is either as
// before or complete, with nothing left behind; above the range it finishes.
//
// Each request of the run beyond its buffers (a name, a step of a path's walk, a
// link's target) refused in turn, by an operator new preloaded
// (tests/fault/refuse_new.cc) that counts the requests made once the memory rule
// holds: each ends with 203 at the one check of the memory rule, as above;
// refusing one more than there are refuses none, and the run finishes.
//
// The sanitizers reserve terabytes of address space for their shadow memory and end
// the process themselves on a refused request, so these runs are of the test
// build's revertor-unsanitized: the same sources, built without them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "harness/failure_transcript.h"
#include "harness/pty_screen.h"
#include "harness/run_revertor.h"
#include "harness/scratch_dir.h"
#include "harness/short_pauses.h"
#include "harness/trial_board.h"

namespace {

constexpr long kPage = 4096;
// Far more than a run needs, in either kind of limit.
constexpr long kAmple = 64L * 1024 * 1024;

struct LimitKind {
  const char* name;
  const char* option;  // prlimit's option for it
};

const LimitKind kLimitKinds[] = {{"AddressSpace", "--as"}, {"DataSegment", "--data"}};

std::vector<std::string> Limited(const LimitKind& kind, long limit) {
  return {"prlimit", std::string(kind.option) + "=" + std::to_string(limit), "--"};
}

// Whether the program starts and answers --version within `limit`.
bool Starts(const LimitKind& kind, long limit) {
  ScratchDir dir;
  RunOptions options;
  options.wrapper = Limited(kind, limit);
  options.arguments = {"--version"};
  return RunProgram(REVERTOR_UNSANITIZED, dir.path(), options).exit_status == 0;
}

struct LimitedRun {
  PtyRun run;
  trial::Outcome outcome;
};

LimitedRun RunWithin(const LimitKind& kind, long limit) {
  ScratchDir dir;
  trial::WriteBoard(dir.path());
  PtyOptions options;
  options.command = Limited(kind, limit);
  options.command.push_back(REVERTOR_UNSANITIZED);
  options.environment = WithPausesCutShort({});
  options.timeout_seconds = 20;
  LimitedRun result;
  result.run = RunOnTerminal(dir.path(), options);
  result.outcome = trial::Examine(dir.path(), result.run);
  return result;
}

bool Finishes(const LimitKind& kind, long limit) {
  return RunWithin(kind, limit).run.exit_status == 0;
}

// The least multiple of a page in (`low`, `high`] for which `holds` is true, given
// that it is at `high` and not at `low`.
template <typename Holds>
long LeastLimit(long low, long high, Holds holds) {
  while (high - low > kPage) {
    long middle = (low + high) / 2 / kPage * kPage;
    if (middle <= low) middle = low + kPage;
    (holds(middle) ? high : low) = middle;
  }
  return high;
}

// The runs `start(0)` .. `start(count - 1)`, eight at a time: each spends most of
// its time starting and waiting on its terminal.
template <typename Run, typename Start>
std::vector<Run> SideBySide(std::size_t count, Start start) {
  std::vector<Run> runs(count);
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> workers;
  for (std::size_t w = 0; w < std::min<std::size_t>(8, count); ++w)
    workers.emplace_back([&] {
      for (std::size_t i; (i = next++) < count;) runs[i] = start(i);
    });
  for (std::thread& worker : workers) worker.join();
  return runs;
}

class MemoryLimit : public testing::TestWithParam<LimitKind> {};

TEST_P(MemoryLimit, EveryLimitEndsWith203OrFinishesWithTheTerminalAndTheFilesWhole) {
  const LimitKind& kind = GetParam();
  ASSERT_TRUE(Starts(kind, kAmple)) << "revertor-unsanitized does not start at all";
  ASSERT_TRUE(Finishes(kind, kAmple)) << "no run finishes within " << kAmple << " bytes";
  const long starts = LeastLimit(0, kAmple, [&](long limit) { return Starts(kind, limit); });
  const long finishes =
      LeastLimit(starts - kPage, kAmple, [&](long limit) { return Finishes(kind, limit); });
  std::printf("%s: the program starts within %ld bytes, the run finishes within %ld\n", kind.name,
              starts, finishes);

  std::vector<long> limits;
  for (long limit = starts; limit <= finishes; limit += kPage) limits.push_back(limit);
  std::vector<LimitedRun> runs = SideBySide<LimitedRun>(
      limits.size(), [&](std::size_t i) { return RunWithin(kind, limits[i]); });

  // How the runs ended: "203 at 3D1D:0053", "finished", each with its first limit.
  std::map<std::string, long> endings;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    const LimitedRun& r = runs[i];
    SCOPED_TRACE(std::string(kind.name) + " limited to " + std::to_string(limits[i]) + " bytes");
    ASSERT_FALSE(r.run.timed_out);
    EXPECT_EQ(r.run.signal_number, 0) << r.outcome.ending;
    EXPECT_TRUE(r.run.exit_status == 203 || r.run.exit_status == 0) << r.outcome.ending << "\n"
                                                                    << r.run.raw;
    EXPECT_EQ(trial::ProductsProblem(r.outcome), "");
    if (r.run.exit_status == 203) {
      EXPECT_EQ(CountOf(r.run.raw, "Runtime error"), 1u) << r.run.raw;
      std::string location = LocationIn(r.run.raw);
      EXPECT_NE(location, "") << r.run.raw;
      endings.emplace("203 at " + location, limits[i]);
    } else if (r.run.exit_status == 0) {
      EXPECT_EQ(r.outcome.config, "complete");
      EXPECT_EQ(r.outcome.control_file, "complete");
      endings.emplace("finished", limits[i]);
    }
  }
  for (const auto& [ending, limit] : endings)
    std::printf("  %s, first within %ld bytes\n", ending.c_str(), limit);
  // The range held runs that memory stopped, and the last of it finished.
  EXPECT_GE(endings.size(), 2u);
  EXPECT_EQ(runs.back().run.exit_status, 0);
}

INSTANTIATE_TEST_SUITE_P(MemoryLimits, MemoryLimit, testing::ValuesIn(kLimitKinds),
                         [](const auto& info) { return std::string(info.param.name); });

struct BoardCase {
  const char* name;
  bool linked_products;  // each product a link, of the running user's, to a file
                         // with a long name in a directory with a long name
};

const BoardCase kBoardCases[] = {{"ProductsInTheBoard", false}, {"LinkedProducts", true}};

struct RefusalRun {
  LimitedRun limited;
  std::string refusals;  // the refusing operator new's log
};

// The run on `c`'s board with the `request`-th request beyond the buffers refused.
RefusalRun RefuseRequest(const BoardCase& c, int request) {
  namespace fs = std::filesystem;
  ScratchDir scratch;
  fs::path board = scratch / "board";
  fs::create_directory(board);
  trial::WriteBoard(board);
  if (c.linked_products) {
    fs::path kept = scratch / "products-kept-apart-from-the-board";
    fs::create_directory(kept);
    for (const char* product : {"Config.BBs", "Varnolek.Ctl"}) {
      std::string target = std::string("the-boards-") + product + "-as-kept";
      fs::rename(board / product, kept / target);
      fs::create_symlink(fs::path("..") / kept.filename() / target, board / product);
    }
  }
  ScratchDir log_dir;
  PtyOptions options;
  options.command = {REVERTOR_UNSANITIZED};
  options.environment =
      WithPausesCutShort({"LD_PRELOAD=" REVERTOR_REFUSE_NEW,
                          "REVERTOR_TEST_REFUSE_NEW_COUNT=" + std::to_string(request),
                          "REVERTOR_TEST_REFUSE_NEW_LOG=" + (log_dir / "refusals").string()});
  options.timeout_seconds = 20;
  RefusalRun result;
  result.limited.run = RunOnTerminal(board, options);
  result.limited.outcome = trial::Examine(board, result.limited.run);
  std::ifstream log(log_dir / "refusals", std::ios::binary);
  result.refusals.assign(std::istreambuf_iterator<char>(log), std::istreambuf_iterator<char>());
  return result;
}

class RefusedBeyondTheBuffers : public testing::TestWithParam<BoardCase> {};

TEST_P(RefusedBeyondTheBuffers, EachRequestEndsTheRunWith203AtTheMemoryRule) {
  const BoardCase& c = GetParam();
  // Requests 1, 2, ... eight at a time, until a run is beyond them all.
  std::vector<RefusalRun> runs;
  while (runs.empty() || !runs.back().refusals.empty()) {
    ASSERT_LT(runs.size(), 400u) << "the runs keep asking for memory";
    std::size_t first = runs.size();
    std::vector<RefusalRun> batch = SideBySide<RefusalRun>(
        8, [&](std::size_t i) { return RefuseRequest(c, static_cast<int>(first + i) + 1); });
    for (RefusalRun& run : batch)
      if (runs.empty() || !runs.back().refusals.empty()) runs.push_back(std::move(run));
  }
  ASSERT_GE(runs.size(), 2u) << "no request beyond the buffers was seen";
  std::printf("%s: %zu requests beyond the buffers\n", c.name, runs.size() - 1);

  std::set<std::string> locations;
  for (std::size_t i = 0; i + 1 < runs.size(); ++i) {
    const LimitedRun& r = runs[i].limited;
    SCOPED_TRACE(std::string(c.name) + " request " + std::to_string(i + 1) + ", " +
                 runs[i].refusals);
    ASSERT_FALSE(r.run.timed_out);
    EXPECT_EQ(r.run.exit_status, 203) << r.outcome.ending << "\n" << r.run.raw;
    EXPECT_EQ(CountOf(r.run.raw, "Runtime error 203 at "), 1u) << r.run.raw;
    EXPECT_EQ(trial::ProductsProblem(r.outcome), "");
    locations.insert(LocationIn(r.run.raw));
  }
  EXPECT_EQ(locations.size(), 1u) << "the memory rule is one check";

  const LimitedRun& beyond = runs.back().limited;
  EXPECT_EQ(beyond.run.exit_status, 0) << beyond.outcome.ending;
  EXPECT_EQ(beyond.outcome.config, "complete");
  EXPECT_EQ(beyond.outcome.control_file, "complete");
  EXPECT_EQ(trial::ProductsProblem(beyond.outcome), "");
}

INSTANTIATE_TEST_SUITE_P(RefusedMemory, RefusedBeyondTheBuffers, testing::ValuesIn(kBoardCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

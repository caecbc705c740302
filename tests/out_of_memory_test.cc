// SPDX-License-Identifier: MIT
// Every buffer request of a run refused in turn: the two work buffers, each of the
// 200 message area records, each of the 30 event records and each of the 200 file
// area records. A preloaded malloc refuses only the N-th request of the buffer's
// size. Each refusal ends the run with 203 at that buffer's step, the message
// directly after the last text, at one and the same check for every request of the
// kind and at a check of its own for each kind, with nothing written and no
// temporary file left; refusing one request more than there are refuses none, and
// the run finishes with complete products, which shows that the requests counted
// were the buffers' own.
//
// The runs of one kind go side by side, since each pauses for most of its time.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "harness/directory_state.h"
#include "harness/failure_transcript.h"
#include "harness/refused_allocation.h"
#include "harness/run_revertor.h"
#include "harness/run_texts.h"
#include "harness/scratch_dir.h"
#include "harness/trial_board.h"

namespace {

struct BufferKind {
  const char* name;
  std::size_t size;
  int requests;                    // in a run with every input present
  std::vector<std::string> texts;  // the transcript up to the buffer's step
};

const BufferKind kBufferKinds[] = {
    {"GeneralRecord", 2084, 1, {kBannerText, kCreditText}},
    {"LegacyConfig", 9711, 1, {kBannerText, kCreditText}},
    {"MessageAreaRecord", 148, 200, {kBannerText, kCreditText, kReadingGeneral, kReadingMessages}},
    {"EventRecord",
     19,
     30,
     {kBannerText, kCreditText, kReadingGeneral, kReadingMessages, kReadingEvents}},
    {"FileAreaRecord",
     234,
     200,
     {kBannerText, kCreditText, kReadingGeneral, kReadingMessages, kReadingEvents,
      kReadingFileAreas}},
};

struct RefusalRun {
  RunResult run;
  std::string refusals;  // the interposer's log
  std::string changes;   // what changed in the directory
  std::string config;    // the state of each product
  std::string control_file;
};

RefusalRun RefuseRequest(const BufferKind& kind, int request) {
  ScratchDir dir;
  ScratchDir log_dir;
  trial::WriteBoard(dir.path());
  DirectoryState before = StateOf(dir.path());
  RunOptions options;
  options.environment = RefusingMalloc(kind.size, log_dir / "refusals", request);
  RefusalRun result;
  result.run = RunRevertor(dir.path(), options);
  result.refusals = RefusalsIn(log_dir / "refusals");
  result.changes = UnexpectedChanges(before, StateOf(dir.path()), {"Config.BBs", "Varnolek.Ctl"});
  result.config = trial::ProductState(dir / "Config.BBs", trial::OldConfig(), trial::NewConfig());
  result.control_file =
      trial::ProductState(dir / "Varnolek.Ctl", trial::OldControlFile(), trial::NewControlFile());
  return result;
}

// The runs `refuse(0)` .. `refuse(count - 1)`, at most 16 at a time.
template <typename Refuse>
std::vector<RefusalRun> SideBySide(std::size_t count, Refuse refuse) {
  std::vector<RefusalRun> runs(count);
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> workers;
  for (std::size_t w = 0; w < std::min<std::size_t>(16, count); ++w)
    workers.emplace_back([&] {
      for (std::size_t i; (i = next++) < count;) runs[i] = refuse(i);
    });
  for (std::thread& worker : workers) worker.join();
  return runs;
}

// Requests 1 to `requests` + 1 of the kind, each in a run of its own.
std::vector<RefusalRun> RefuseEachInTurn(const BufferKind& kind) {
  return SideBySide(static_cast<std::size_t>(kind.requests) + 1,
                    [&](std::size_t i) { return RefuseRequest(kind, static_cast<int>(i) + 1); });
}

class RefusedInTurn : public testing::TestWithParam<BufferKind> {};

TEST_P(RefusedInTurn, EachRequestEndsTheRunWith203AtTheSameCheckWithNothingWritten) {
  const BufferKind& kind = GetParam();
  std::vector<RefusalRun> runs = RefuseEachInTurn(kind);

  const std::string location = LocationIn(runs.front().run.output);
  EXPECT_NE(location, "");
  for (int request = 1; request <= kind.requests; ++request) {
    SCOPED_TRACE(std::string(kind.name) + " request " + std::to_string(request));
    const RefusalRun& r = runs[static_cast<std::size_t>(request) - 1];
    EXPECT_EQ(r.refusals, "refused " + std::to_string(kind.size) + "\n");
    ExpectFailureAfter(r.run, 203, kind.texts);
    EXPECT_EQ(LocationIn(r.run.output), location);
    EXPECT_EQ(r.run.errors,
              "revertor: memory: buffer request: out of memory (Runtime error 203 at " + location +
                  ")\n");
    EXPECT_EQ(r.changes, "");
    EXPECT_EQ(r.config, "as before");
    EXPECT_EQ(r.control_file, "as before");
  }

  // One more than there are: nothing is refused and the run finishes.
  const RefusalRun& beyond = runs.back();
  EXPECT_EQ(beyond.refusals, "") << "a request of " << kind.size << " bytes beyond the "
                                 << kind.requests << " buffers";
  EXPECT_EQ(beyond.run.exit_status, 0) << beyond.run.output << beyond.run.errors;
  EXPECT_EQ(beyond.config, "complete");
  EXPECT_EQ(beyond.control_file, "complete");
  EXPECT_EQ(beyond.changes, "");
}

INSTANTIATE_TEST_SUITE_P(OutOfMemory, RefusedInTurn, testing::ValuesIn(kBufferKinds),
                         [](const auto& info) { return std::string(info.param.name); });

// The first request of each kind refused: each kind's request is a check of its own.
TEST(OutOfMemory, EachKindOfBufferHasACheckOfItsOwn) {
  std::vector<RefusalRun> runs = SideBySide(
      std::size(kBufferKinds), [](std::size_t i) { return RefuseRequest(kBufferKinds[i], 1); });
  std::set<std::string> locations;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(kBufferKinds[i].name);
    ASSERT_EQ(runs[i].run.exit_status, 203) << runs[i].run.output;
    std::string location = LocationIn(runs[i].run.output);
    EXPECT_NE(location, "");
    EXPECT_TRUE(locations.insert(location).second) << location << " is shared with another kind";
  }
}

}  // namespace

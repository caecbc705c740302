// SPDX-License-Identifier: MIT
// Runs of the real binary on event files of every shape: the event table it writes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "harness/board_fixture.h"
#include "harness/legacy_expectation.h"
#include "harness/run_revertor.h"
#include "harness/scratch_dir.h"

namespace {

using fixture::NamedRecord;

fixture::Event EventNumbered(std::size_t n) {
  // Status 2 would be written as 0; hours n, minutes n, 1 July 1994 + n - 1.
  return {static_cast<std::uint8_t>(n == 2 ? 9 : n),
          static_cast<std::int32_t>(3600 * (n % 24) + 60 * n + 59),
          {static_cast<std::uint8_t>(n), 0, 0},
          static_cast<std::int32_t>(144086 + n)};
}

fixture::EventEntry EntryNumbered(std::size_t n) {
  char time[8];
  std::snprintf(time, sizeof time, "%02zu:%02zu", n % 24, n);
  char date[12];
  std::snprintf(date, sizeof date, "07/%02zu/94", n);
  return {
      static_cast<std::uint8_t>(n == 2 ? 9 : n), time, {static_cast<std::uint8_t>(n), 0, 0}, date};
}

struct FileShape {
  const char* name;
  std::optional<std::vector<std::uint8_t>> file;  // nullopt: no EventCFG.Dat
  std::function<void(NamedRecord&)> expected;     // the event table
};

const FileShape kFileShapes[] = {
    // No file: the table keeps the zeros it has held since the start of the run.
    {"Missing", std::nullopt, [](NamedRecord&) {}},
    // A zero record is midnight on day 0, not the absence of a time or a date.
    {"Empty", std::vector<std::uint8_t>{},
     [](NamedRecord& config) {
       for (std::size_t n = 1; n <= 30; ++n) fixture::PutEventEntry(config, n, {});
     }},
    {"TwoRecordsAndFiveBytes",
     [] {
       std::vector<std::uint8_t> file = fixture::FileOf(
           std::vector<fixture::Event>{EventNumbered(1), EventNumbered(3), {7, 60, {8, 8, 8}, 5}},
           0);
       file.resize(2 * 19 + 5);
       return file;
     }(),
     [](NamedRecord& config) {
       fixture::PutEventEntry(config, 1, EntryNumbered(1));
       fixture::PutEventEntry(config, 2, EntryNumbered(3));
       fixture::PutEventEntry(config, 3, {7, "00:01"});
       for (std::size_t n = 4; n <= 30; ++n) fixture::PutEventEntry(config, n, {});
     }},
    {"ThirtyOneRecords",
     [] {
       std::vector<fixture::Event> events;
       for (std::size_t n = 1; n <= 31; ++n) events.push_back(EventNumbered(n));
       return fixture::FileOf(events, 0);
     }(),
     [](NamedRecord& config) {
       for (std::size_t n = 1; n <= 30; ++n) fixture::PutEventEntry(config, n, EntryNumbered(n));
     }},
};

class EventFile : public testing::TestWithParam<FileShape> {};

void PrintTo(const FileShape& c, std::ostream* os) { *os << c.name; }

TEST_P(EventFile, RunFillsTheEventTable) {
  ScratchDir dir;
  fixture::WriteInputs(dir.path(), {.events = GetParam().file});

  RunResult run = RunRevertor(dir.path());

  ASSERT_EQ(run.exit_status, 0) << run.output;
  std::vector<std::string> transcript = LinesOf(run.output);
  bool missing_reported = std::find(transcript.begin(), transcript.end(),
                                    "Error : Missing EventCFG.Dat File") != transcript.end();
  EXPECT_EQ(missing_reported, !GetParam().file.has_value()) << run.output;
  NamedRecord expected = fixture::ConfigOfZeroBoard(false);
  GetParam().expected(expected);
  EXPECT_EQ(fixture::Differences(expected, dir.Read(fixture::kLegacyConfigFile)), "");
}

INSTANTIATE_TEST_SUITE_P(Shapes, EventFile, testing::ValuesIn(kFileShapes),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

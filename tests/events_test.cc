#include "convert/events.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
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

struct DateCase {
  const char* name;
  std::int32_t day_number;
  const char* text;
};

const DateCase kDateCases[] = {
    {"NoDate", -1, "  /  /  "},       {"Day0", 0, "01/01/00"},
    {"LeapDay1600", 59, "02/29/00"},  {"July1994", 144096, "07/10/94"},
    {"Year2000", 146097, "01/01/00"}, {"LastDay3999", 876581, "12/31/99"},
    {"Year4000", 876582, "01/01/00"}, {"BeforeDay0", -5, "01/-4/00"},
};

class EventDate : public testing::TestWithParam<DateCase> {};

void PrintTo(const DateCase& c, std::ostream* os) { *os << c.name; }

TEST_P(EventDate, TextOfTheDayNumber) {
  EXPECT_EQ(ViewOf(EventDateText(GetParam().day_number)), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Days, EventDate, testing::ValuesIn(kDateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Across the calendar, the text is the Gregorian month, day and two-digit year,
// eight characters, checked against the standard library's calendar.
TEST(EventDate, EveryThousandthDayMatchesTheGregorianCalendar) {
  namespace chr = std::chrono;
  const chr::sys_days day0 = chr::year{1600} / 1 / 1;
  for (std::int32_t d = 0; d <= 876581; d += 997) {
    chr::year_month_day date{day0 + chr::days{d}};
    char expected[16];
    std::snprintf(expected, sizeof expected, "%02u/%02u/%02d", unsigned(date.month()),
                  unsigned(date.day()), int(date.year()) % 100);
    ASSERT_EQ(ViewOf(EventDateText(d)), expected) << "day " << d;
  }
}

// Config.Bbs with entry 1 of the event table stored from `record`, every other byte
// zero.
std::vector<std::uint8_t> EntryOneFrom(const std::vector<std::uint8_t>& record) {
  std::vector<std::uint8_t> config(kLegacyRecordSize, 0);
  StoreEventEntry(std::span<const std::uint8_t, EventRecord::Size>(record.data(), record.size()),
                  std::span<std::uint8_t, kEventEntrySize>(config.data() + EventEntryOffset(1),
                                                           kEventEntrySize));
  return config;
}

struct EntryCase {
  const char* name;
  fixture::Event event;
  fixture::EventEntry expected;
};

const EntryCase kEntryCases[] = {
    {"Status0", {0, 30600, {1, 2, 3}, 144096}, {0, "08:30", {1, 2, 3}, "07/10/94"}},
    {"Status1", {1, 30600, {1, 2, 3}, 144096}, {1, "08:30", {1, 2, 3}, "07/10/94"}},
    {"Status2WrittenAs0", {2, 30600, {1, 2, 3}, 144096}, {0, "08:30", {1, 2, 3}, "07/10/94"}},
    {"Status3", {3, 30600, {1, 2, 3}, 144096}, {3, "08:30", {1, 2, 3}, "07/10/94"}},
    {"Status255", {255, 30600, {1, 2, 3}, 144096}, {255, "08:30", {1, 2, 3}, "07/10/94"}},
    {"Midnight", {1, 0, {}, 0}, {1, "00:00", {}, "01/01/00"}},
    {"SecondsDropped", {1, 45296, {}, 0}, {1, "12:34", {}, "01/01/00"}},
    {"NoTimeNoDate", {1, -1, {255, 128, 0}, -1}, {1, "  :  ", {255, 128, 0}, "  /  /  "}},
    {"PastMidnight", {1, 90000, {}, 876581}, {1, "25:00", {}, "12/31/99"}},
};

class EventEntries : public testing::TestWithParam<EntryCase> {};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

TEST_P(EventEntries, FieldByField) {
  std::vector<std::uint8_t> record = fixture::RecordOf(GetParam().event);
  NamedRecord expected(fixture::kLegacyConfigSize);
  fixture::PutEventEntry(expected, 1, GetParam().expected);
  EXPECT_EQ(fixture::Differences(expected, EntryOneFrom(record)), "");

  // Bytes 12 to 18 of the record are never read.
  for (std::size_t i = 12; i < record.size(); ++i) record[i] = 0xA5;
  EXPECT_EQ(fixture::Differences(expected, EntryOneFrom(record)), "") << "never-read bytes set";
}

INSTANTIATE_TEST_SUITE_P(Cases, EventEntries, testing::ValuesIn(kEntryCases),
                         [](const auto& info) { return std::string(info.param.name); });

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

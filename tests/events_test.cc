// SPDX-License-Identifier: MIT
#include "rules/events.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "harness/board_fixture.h"
#include "harness/legacy_expectation.h"

namespace {

using fixture::NamedRecord;

// Checks how an event's day number becomes date text, and how a stored event record becomes an
// entry of the event table in Config.Bbs. Dates are tested from a table of boundary cases and by a
// sweep against std::chrono. Entries go through EntryOneFrom, which converts one record into an
// otherwise zero config, and the result is compared with a NamedRecord holding the expected entry.
struct DateCase {
  const char* name;
  std::int32_t day_number;
  const char* text;
};

// Day 0 is 1 January 1600, so 59 is 31 days of January plus 28 of February: 02/29. Only -1 gives
// the blank date; -5 stays in January as day 1 - 5 = -4, with no borrow from December.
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

// The prefix registers these as Days/EventDate, apart from the plain EventDate suite below. Case
// names must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Days, EventDate, testing::ValuesIn(kDateCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Across the calendar, the text is the Gregorian month, day and two-digit year,
// eight characters, checked against the standard library's calendar.
TEST(EventDate, EveryThousandthDayMatchesTheGregorianCalendar) {
  namespace chr = std::chrono;
  const chr::sys_days day0 = chr::year{1600} / 1 / 1;
  // Steps of 997 stop at day 876363, so the last day of 3999 is covered by the table above.
  for (std::int32_t d = 0; d <= 876581; d += 997) {
    chr::year_month_day date{day0 + chr::days{d}};
    char expected[16];
    std::snprintf(expected, sizeof expected, "%02u/%02u/%02d", unsigned(date.month()),
                  unsigned(date.day()), int(date.year()) % 100);
    // ASSERT ends the sweep at the first wrong day instead of reporting hundreds.
    ASSERT_EQ(ViewOf(EventDateText(d)), expected) << "day " << d;
  }
}

// Config.Bbs with entry 1 of the event table stored from `record`, every other byte
// zero.
std::vector<std::uint8_t> EntryOneFrom(const std::vector<std::uint8_t>& record) {
  std::vector<std::uint8_t> config(kLegacyRecordSize, 0);
  // Both spans have a fixed extent, so `record` must be exactly EventRecord::Size bytes long.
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

// Times are seconds since midnight: 30600 is 8 * 3600 + 30 * 60, or 08:30. Hours do not wrap, so
// 90000 gives 25:00, and -1 gives a blank time. Of the statuses here only 2 changes, to 0.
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

// GoogleTest finds this by argument-dependent lookup and prints the case name rather than the
// struct's raw bytes.
void PrintTo(const EntryCase& c, std::ostream* os) { *os << c.name; }

TEST_P(EventEntries, FieldByField) {
  std::vector<std::uint8_t> record = fixture::RecordOf(GetParam().event);
  NamedRecord expected(fixture::kLegacyConfigSize);
  fixture::PutEventEntry(expected, 1, GetParam().expected);
  EXPECT_EQ(fixture::Differences(expected, EntryOneFrom(record)), "");

  // Bytes 12 to 18 of the record are never read.
  for (std::size_t i = 12; i < record.size(); ++i) record[i] = 0xA5;
  // The expectation is the same as before, so an overwritten byte that reached the entry would
  // show up as a difference.
  EXPECT_EQ(fixture::Differences(expected, EntryOneFrom(record)), "") << "never-read bytes set";
}

INSTANTIATE_TEST_SUITE_P(Cases, EventEntries, testing::ValuesIn(kEntryCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

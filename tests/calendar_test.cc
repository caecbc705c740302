// SPDX-License-Identifier: MIT
#include "rules/calendar.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace chr = std::chrono;

// Day 0 of the board's count, for reckoning with the standard calendar.
constexpr chr::sys_days kDayZero{chr::year{1600} / chr::January / 1};
constexpr std::int32_t kLastDay = 876581;
constexpr std::int32_t kDaysIn400Years = 146097;

std::string Signed(std::int64_t value) {
  return value < 0 ? "Minus" + std::to_string(-value) : std::to_string(value);
}

std::string PartsText(const DateParts& p) {
  return std::to_string(p.day) + "." + std::to_string(p.month) + "." + std::to_string(p.year);
}

// ---- DayNumberOf ----

struct DayNumberCase {
  std::int16_t day, month, year;
  std::int32_t day_number;
};

const DayNumberCase kDayNumberCases[] = {
    {1, 1, 1600, 0},      {29, 2, 1600, 59},      {1, 3, 1600, 60},      {1, 1, 1900, 109573},
    {1, 1, 0, 109573},    {15, 6, 94, 144071},    {15, 6, 1994, 144071}, {10, 7, 1994, 144096},
    {1, 1, 2000, 146097}, {31, 12, 3999, 876581}, {29, 2, 1900, -1},     {31, 4, 1994, -1},
    {0, 1, 1994, -1},     {1, 1, 1599, -1},       {1, 1, 4000, -1},
};

class DayNumberOfTest : public testing::TestWithParam<DayNumberCase> {};

TEST_P(DayNumberOfTest, CountsFromTheFirstOf1600) {
  const DayNumberCase& c = GetParam();
  EXPECT_EQ(DayNumberOf(c.day, c.month, c.year), c.day_number)
      << "parts " << c.day << "." << c.month << "." << c.year;
}

INSTANTIATE_TEST_SUITE_P(Calendar, DayNumberOfTest, testing::ValuesIn(kDayNumberCases),
                         [](const auto& info) {
                           const DayNumberCase& c = info.param;
                           return "Day" + std::to_string(c.day) + "Month" +
                                  std::to_string(c.month) + "Year" + std::to_string(c.year);
                         });

// ---- SplitDayNumber ----

struct SplitCase {
  std::int32_t day_number;
  DateParts parts;
};

const SplitCase kSplitCases[] = {
    {-1, {0, 0, 0}},
    {30, {31, 1, 1600}},
    {31, {1, 2, 1600}},
    {-5, {-4, 1, 1600}},
};

// Day numbers whose parts leave the 16-bit or 32-bit range: the parts keep their
// low 16 bits, and the calendar arithmetic wraps as 32-bit longs do.
const SplitCase kSplitOutsideCases[] = {
    {11383877, {31, 12, 32767}},     // the last day whose year fits 16 bits
    {11383878, {1, 1, -32768}},      // 1 January 32768, year modulo 65536
    {536870971, {18, 10, 29710}},    // 18 October 1471502: the last unwrapped step
    {536870972, {-12, -4, -26510}},  // 4 * (d - 59) - 1 wraps to -2147483645
    {std::numeric_limits<std::int32_t>::max(), {-27, 2, 1600}},  // wraps to -241
    {-32769, {-32768, 1, 1600}},
    {-32770, {32767, 1, 1600}},  // day -32769 modulo 65536
    {std::numeric_limits<std::int32_t>::min(), {1, 1, 1600}},
};

class SplitDayNumberTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitDayNumberTest, GivesDayMonthAndYear) {
  const SplitCase& c = GetParam();
  DateParts parts = SplitDayNumber(c.day_number);
  EXPECT_EQ(parts.day, c.parts.day) << "day of " << c.day_number;
  EXPECT_EQ(parts.month, c.parts.month) << "month of " << c.day_number;
  EXPECT_EQ(parts.year, c.parts.year) << "year of " << c.day_number;
}

auto SplitName = [](const auto& info) { return "Day" + Signed(info.param.day_number); };

INSTANTIATE_TEST_SUITE_P(Calendar, SplitDayNumberTest, testing::ValuesIn(kSplitCases), SplitName);
INSTANTIATE_TEST_SUITE_P(OutsideCalendar, SplitDayNumberTest, testing::ValuesIn(kSplitOutsideCases),
                         SplitName);

// ---- LeapYear ----

struct LeapCase {
  std::int16_t year;
  bool leap;
};

const LeapCase kLeapCases[] = {
    {1600, true},  {1996, true},  {2000, true},  {2400, true},  {1700, false}, {1800, false},
    {1900, false}, {1997, false}, {2100, false}, {4000, false}, {8000, false},
};

class LeapYearTest : public testing::TestWithParam<LeapCase> {};

TEST_P(LeapYearTest, FollowsTheGregorianRuleWithout4000) {
  EXPECT_EQ(LeapYear(GetParam().year), GetParam().leap) << "year " << GetParam().year;
}

INSTANTIATE_TEST_SUITE_P(Calendar, LeapYearTest, testing::ValuesIn(kLeapCases),
                         [](const auto& info) { return "Year" + std::to_string(info.param.year); });

// ---- MonthLength ----

struct MonthLengthCase {
  std::int16_t month, year, length;
};

const MonthLengthCase kMonthLengthCases[] = {
    {2, 1900, 28}, {2, 2000, 29}, {2, 4, 29}, {2, 0, 28}, {13, 1994, 0}, {0, 1994, 0},
};

class MonthLengthTest : public testing::TestWithParam<MonthLengthCase> {};

TEST_P(MonthLengthTest, CountsTheDaysOfTheMonth) {
  const MonthLengthCase& c = GetParam();
  EXPECT_EQ(MonthLength(c.month, c.year), c.length) << "month " << c.month << " of " << c.year;
}

INSTANTIATE_TEST_SUITE_P(Calendar, MonthLengthTest, testing::ValuesIn(kMonthLengthCases),
                         [](const auto& info) {
                           return "Month" + std::to_string(info.param.month) + "Year" +
                                  std::to_string(info.param.year);
                         });

// ---- WeekdayOf and WeekdayOfDate ----

struct WeekdayCase {
  std::int32_t day_number;
  std::uint8_t weekday;
};

const WeekdayCase kWeekdayCases[] = {
    {0, 6},
    {144096, 0},
    {-1, NoWeekday},
    // Not day numbers of the board, but still defined: the remainder of a
    // negative sum is negative and kept modulo 256 in the byte.
    {-10, 252},
    {std::numeric_limits<std::int32_t>::max(), 252},  // the sum wraps to -2147483643
};

class WeekdayOfTest : public testing::TestWithParam<WeekdayCase> {};

TEST_P(WeekdayOfTest, CountsFromSaturdayTheFirst) {
  EXPECT_EQ(WeekdayOf(GetParam().day_number), GetParam().weekday)
      << "day " << GetParam().day_number;
}

INSTANTIATE_TEST_SUITE_P(Calendar, WeekdayOfTest, testing::ValuesIn(kWeekdayCases),
                         [](const auto& info) { return "Day" + Signed(info.param.day_number); });

struct WeekdayOfDateCase {
  std::int16_t day, month, year;
  std::uint8_t weekday;
};

const WeekdayOfDateCase kWeekdayOfDateCases[] = {
    {31, 4, 1994, NoWeekday}, {10, 7, 1994, 0},         {10, 7, 94, 0},
    {1, 1, 1600, 6},          {29, 2, 1900, NoWeekday},
};

class WeekdayOfDateTest : public testing::TestWithParam<WeekdayOfDateCase> {};

TEST_P(WeekdayOfDateTest, IsNoWeekdayForAnInvalidDate) {
  const WeekdayOfDateCase& c = GetParam();
  EXPECT_EQ(WeekdayOfDate(c.day, c.month, c.year), c.weekday)
      << "parts " << c.day << "." << c.month << "." << c.year;
}

INSTANTIATE_TEST_SUITE_P(Calendar, WeekdayOfDateTest, testing::ValuesIn(kWeekdayOfDateCases),
                         [](const auto& info) {
                           const WeekdayOfDateCase& c = info.param;
                           return "Day" + std::to_string(c.day) + "Month" +
                                  std::to_string(c.month) + "Year" + std::to_string(c.year);
                         });

// ---- Whole-range sweeps against the standard calendar ----

// Every day of the board's range: split and counted back, and the parts and the
// weekday agree with the standard Gregorian calendar.
TEST(CalendarSweep, EveryDayFrom1600To3999RoundTripsAndMatchesTheGregorianCalendar) {
  int failures = 0;
  for (std::int32_t d = 0; d <= kLastDay && failures < 10; ++d) {
    const chr::sys_days date = kDayZero + chr::days{d};
    const chr::year_month_day ymd{date};
    const DateParts parts = SplitDayNumber(d);
    const int year = static_cast<int>(ymd.year());
    const unsigned month = static_cast<unsigned>(ymd.month());
    const unsigned day = static_cast<unsigned>(ymd.day());
    const std::int32_t back = DayNumberOf(parts.day, parts.month, parts.year);
    const unsigned weekday = chr::weekday{date}.c_encoding();
    if (parts.year != year || parts.month != static_cast<int>(month) ||
        parts.day != static_cast<int>(day) || back != d || WeekdayOf(d) != weekday) {
      ADD_FAILURE() << "day " << d << ": split " << PartsText(parts) << " counted back " << back
                    << " weekday " << int{WeekdayOf(d)} << "; calendar " << day << "." << month
                    << "." << year << " weekday " << weekday;
      ++failures;
    }
  }
}

// Past 3999 the split runs on with the 400-year cycle, up to the last year that
// fits 16 bits (no count back: those dates are outside the board's range). The
// first and the last 400 years are swept day by day, the years between them at
// every 7th day, which meets every day of the month and every month.
TEST(CalendarSweep, DaysFrom4000To32767SplitIntoGregorianDates) {
  constexpr std::int32_t kLastDayOf32767 = 11383877;
  int failures = 0;
  for (std::int32_t d = kLastDay + 1; d <= kLastDayOf32767 && failures < 10;) {
    const chr::year_month_day ymd{kDayZero + chr::days{d}};
    const DateParts parts = SplitDayNumber(d);
    if (parts.year != static_cast<int>(ymd.year()) ||
        parts.month != static_cast<int>(static_cast<unsigned>(ymd.month())) ||
        parts.day != static_cast<int>(static_cast<unsigned>(ymd.day()))) {
      ADD_FAILURE() << "day " << d << ": split " << PartsText(parts) << "; calendar "
                    << static_cast<unsigned>(ymd.day()) << "." << static_cast<unsigned>(ymd.month())
                    << "." << static_cast<int>(ymd.year());
      ++failures;
    }
    const bool day_by_day =
        d <= kLastDay + kDaysIn400Years || d > kLastDayOf32767 - kDaysIn400Years;
    d += day_by_day ? 1 : 7;
  }
  EXPECT_EQ(SplitDayNumber(kLastDayOf32767).year, 32767);
}

// From 11383878 the year leaves 16 bits and is kept modulo 65536, up to the last
// day before the 32-bit arithmetic wraps. The reckoning brings each day back into
// 1600 to 1999 by whole 400-year cycles, reads the standard calendar there and
// adds the cycles back to the year.
TEST(CalendarSweep, YearsBeyond16BitsAreKeptModulo65536) {
  constexpr std::int32_t kLastUnwrapped = 536870971;
  int failures = 0;
  for (std::int64_t d = 11383878; d <= kLastUnwrapped && failures < 10; d += 997) {
    for (std::int64_t day_number : {d, std::int64_t{kLastUnwrapped}}) {
      const std::int64_t cycles = day_number / kDaysIn400Years;
      const chr::year_month_day ymd{kDayZero + chr::days{day_number - cycles * kDaysIn400Years}};
      const std::int64_t true_year = static_cast<int>(ymd.year()) + 400 * cycles;
      const auto kept_year = static_cast<std::int16_t>(true_year);
      const DateParts parts = SplitDayNumber(static_cast<std::int32_t>(day_number));
      if (parts.year != kept_year ||
          parts.month != static_cast<int>(static_cast<unsigned>(ymd.month())) ||
          parts.day != static_cast<int>(static_cast<unsigned>(ymd.day()))) {
        ADD_FAILURE() << "day " << day_number << ": split " << PartsText(parts) << "; calendar "
                      << static_cast<unsigned>(ymd.day()) << "."
                      << static_cast<unsigned>(ymd.month()) << "." << true_year << " kept as year "
                      << kept_year;
        ++failures;
      }
    }
  }
}

// Every combination of parts around the board's range: valid exactly for the real
// dates of 1600 to 3999, with the month's real length and day number.
TEST(CalendarSweep, ValidityMonthLengthAndDayNumberAgreeWithTheGregorianCalendar) {
  int failures = 0;
  for (int year = 1590; year <= 4010 && failures < 10; ++year) {
    for (int month = -1; month <= 14; ++month) {
      const bool real_month = month >= 1 && month <= 12;
      const chr::year_month_day_last last{chr::year{year},
                                          chr::month_day_last{chr::month(real_month ? month : 1)}};
      const int real_length = real_month ? static_cast<int>(static_cast<unsigned>(last.day())) : 0;
      const auto y16 = static_cast<std::int16_t>(year);
      const auto m16 = static_cast<std::int16_t>(month);
      // 4000 is no leap year on the board; outside 1600 to 3999 no date is valid.
      if (year != 4000 && MonthLength(m16, y16) != real_length) {
        ADD_FAILURE() << "MonthLength of month " << month << " of " << year << " is "
                      << MonthLength(m16, y16) << ", expected " << real_length;
        ++failures;
      }
      for (int day = -1; day <= 33; ++day) {
        const auto d16 = static_cast<std::int16_t>(day);
        const bool valid = year >= 1600 && year <= 3999 && day >= 1 && day <= real_length;
        const std::int32_t expected =
            valid ? static_cast<std::int32_t>(
                        (chr::sys_days{chr::year{year} / month / day} - kDayZero).count())
                  : -1;
        if (DateIsValid(d16, m16, y16) != valid || DayNumberOf(d16, m16, y16) != expected) {
          ADD_FAILURE() << "parts " << day << "." << month << "." << year << ": valid "
                        << DateIsValid(d16, m16, y16) << " day number "
                        << DayNumberOf(d16, m16, y16) << ", expected " << valid << " and "
                        << expected;
          ++failures;
        }
      }
    }
  }
}

// Two-digit years mean 1900 to 1999 in the calendar operations that take parts.
TEST(CalendarSweep, TwoDigitYearsStandForTheTwentiethCentury) {
  for (std::int16_t year = 0; year <= 99; ++year) {
    SCOPED_TRACE("year " + std::to_string(year));
    const auto full = static_cast<std::int16_t>(1900 + year);
    EXPECT_EQ(FullYear(year), full);
    EXPECT_EQ(MonthLength(2, year), MonthLength(2, full));
    EXPECT_EQ(DateIsValid(29, 2, year), DateIsValid(29, 2, full));
    EXPECT_EQ(DayNumberOf(1, 3, year), DayNumberOf(1, 3, full));
  }
  EXPECT_EQ(FullYear(100), 100);
  EXPECT_EQ(FullYear(-1), -1);
}

}  // namespace

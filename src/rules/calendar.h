// SPDX-License-Identifier: MIT
// Calendar arithmetic behind the board's day numbers: a day number counts days in
// the Gregorian calendar from 1 January 1600 (day 0, a Saturday) to 31 December
// 3999 (day 876581); -1 means no date. A date in parts is three 16-bit integers,
// a weekday one byte. Arithmetic is done in 32-bit signed integers, division
// truncating toward zero.
#pragma once

#include <cstdint>

// Two-digit years are taken from the century that begins here: with 1900, the
// years 0 to 99 mean 1900 to 1999.
constexpr std::int16_t YearPivot = 1900;

// Weekdays: 0 is Sunday, 6 is Saturday, NoWeekday stands for no date.
constexpr std::uint8_t NoWeekday = 7;

struct DateParts {
  std::int16_t day = 0;
  std::int16_t month = 0;  // 1 is January
  std::int16_t year = 0;
};

// The two-digit-year rule: 0 to 99 becomes year + 1900, or year + 2000 when that
// would lie before YearPivot; every other year, negative ones too, is kept.
std::int16_t FullYear(std::int16_t year);

// Whether `year` (taken as it stands, without the two-digit-year rule) has a 29
// February: divisible by 4, not by 4000, and not by 100 unless by 400.
bool LeapYear(std::int16_t year);

// Days in `month` of `year` (after the two-digit-year rule); 0 for a month outside
// 1 to 12.
std::int16_t MonthLength(std::int16_t month, std::int16_t year);

// Whether the parts (after the two-digit-year rule) name a day from 1 January 1600
// to 31 December 3999.
bool DateIsValid(std::int16_t day, std::int16_t month, std::int16_t year);

// The day number of the parts (after the two-digit-year rule); -1 when they are
// not a valid date.
std::int32_t DayNumberOf(std::int16_t day, std::int16_t month, std::int16_t year);

// Day, month and year of `day_number`; 0, 0, 0 for -1. No range test is made:
// days before 0 stay in January 1600, days after 876581 run on into the years
// from 4000 with the same 400-year cycle. See the definition for the days whose
// year leaves 16 bits.
DateParts SplitDayNumber(std::int32_t day_number);

// The weekday of `day_number`, NoWeekday for -1.
std::uint8_t WeekdayOf(std::int32_t day_number);

// The weekday of the parts, NoWeekday when they are not a valid date.
std::uint8_t WeekdayOfDate(std::int16_t day, std::int16_t month, std::int16_t year);

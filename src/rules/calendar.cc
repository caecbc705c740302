// SPDX-License-Identifier: MIT
#include "rules/calendar.h"

namespace {

constexpr std::int32_t kDaysIn400Years = 146097;
constexpr std::int32_t kDaysIn4Years = 1461;
constexpr std::int32_t kLastDayOfFebruary1600 = 59;

// The low 32 bits of `value` as a signed long: what a 32-bit signed sum or
// product holds when it overflows (two's complement wraparound).
constexpr std::int32_t Wrapped32(std::int64_t value) { return static_cast<std::int32_t>(value); }

}  // namespace

std::int16_t FullYear(std::int16_t year) {
  if (year < 0 || year > 99) return year;
  std::int16_t full = static_cast<std::int16_t>(year + 1900);
  if (full < YearPivot) full = static_cast<std::int16_t>(year + 2000);
  return full;
}

bool LeapYear(std::int16_t year) {
  return year % 4 == 0 && year % 4000 != 0 && (year % 100 != 0 || year % 400 == 0);
}

std::int16_t MonthLength(std::int16_t month, std::int16_t year) {
  year = FullYear(year);
  switch (month) {
    case 1:
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 12:
      return 31;
    case 4:
    case 6:
    case 9:
    case 11:
      return 30;
    case 2:
      return LeapYear(year) ? 29 : 28;
    default:
      return 0;
  }
}

bool DateIsValid(std::int16_t day, std::int16_t month, std::int16_t year) {
  year = FullYear(year);
  return day >= 1 && year >= 1600 && year <= 3999 && month >= 1 && month <= 12 &&
         day <= MonthLength(month, year);
}

std::int32_t DayNumberOf(std::int16_t day, std::int16_t month, std::int16_t year) {
  year = FullYear(year);
  if (!DateIsValid(day, month, year)) return -1;
  std::int32_t d = day;
  std::int32_t m = month;
  std::int32_t y = year;
  // January and February 1600 lie before the first March of the count.
  if (y == 1600 && m == 1) return d - 1;
  if (y == 1600 && m == 2) return d + 30;
  // Count from March, so that the leap day ends the counted year.
  if (m >= 3) {
    m -= 3;
  } else {
    m += 9;
    y -= 1;
  }
  y -= 1600;
  return ((y % 100) * kDaysIn4Years) / 4 + ((y / 100) * kDaysIn400Years) / 4 + (153 * m + 2) / 5 +
         d + kLastDayOfFebruary1600;
}

// Days up to 29 February 1600, negative ones included, are counted in January
// and February 1600 directly. From 1 March 1600 the 400-year, 4-year and
// five-month cycles of the calendar are taken apart in turn.
//
// The arithmetic is that of 32-bit signed longs, and the three parts are stored
// into 16-bit integers, keeping the low 16 bits. So for day numbers whose parts
// do not fit:
// - From 11383878 (1 January 32768) the year leaves 16 bits and is stored
//   modulo 65536: 11383878 gives 1 January -32768, and the years keep counting
//   up from there through the negative 16-bit range and on.
// - From 536870972 on, t = 4 * (d - 59) - 1 leaves 32 bits and wraps as a
//   32-bit long would; the parts then follow from the wrapped value
//   (2147483647 gives day -27 of month 2 of 1600).
// - Below -32769, January's day d + 1 no longer fits 16 bits and is likewise
//   kept modulo 65536 (-2147483648 gives day 1 of January 1600).
// The weekday is then that of the parts as kept: blank where they are no valid
// date, but a kept year from 1600 to 3999, or a kept January day from 1 to 31
// (-65536 gives 1 January 1600), shows the weekday of that date.
DateParts SplitDayNumber(std::int32_t day_number) {
  DateParts parts;
  if (day_number == -1) return parts;
  std::int32_t day;
  std::int32_t month;
  std::int32_t year;
  if (day_number <= kLastDayOfFebruary1600) {
    year = 1600;
    if (day_number <= 30) {
      month = 1;
      day = day_number + 1;
    } else {
      month = 2;
      day = day_number - 30;
    }
  } else {
    std::int32_t t = Wrapped32(4 * (std::int64_t{day_number} - kLastDayOfFebruary1600) - 1);
    std::int32_t x = 4 * ((t % kDaysIn400Years) / 4) + 3;
    year = 100 * (t / kDaysIn400Years) + x / kDaysIn4Years;
    std::int32_t u = 5 * (((x % kDaysIn4Years) + 4) / 4) - 3;
    month = u / 153;
    day = ((u % 153) + 5) / 5;
    if (month < 10) {
      month += 3;
    } else {
      month -= 9;
      year += 1;
    }
    year += 1600;
  }
  parts.day = static_cast<std::int16_t>(day);
  parts.month = static_cast<std::int16_t>(month);
  parts.year = static_cast<std::int16_t>(year);
  return parts;
}

// Only -1 and the day numbers from 0 on are meant here; any other value still
// gets a defined byte: the 32-bit sum wraps, and a negative remainder is stored
// modulo 256 (-10 gives 252).
std::uint8_t WeekdayOf(std::int32_t day_number) {
  if (day_number == -1) return NoWeekday;
  return static_cast<std::uint8_t>(Wrapped32(std::int64_t{day_number} + 6) % 7);
}

std::uint8_t WeekdayOfDate(std::int16_t day, std::int16_t month, std::int16_t year) {
  return WeekdayOf(DayNumberOf(day, month, year));
}

// SPDX-License-Identifier: MIT
// Text forms of the board's times of day and day numbers, made from pictures such as
// "hh:mm" or "mm/dd/yy" in which runs of letters stand for fields.
//
// Time pictures: "h" hours, "m" minutes, "s" seconds, the first lower-case "t" the
// am/pm marker (which also puts the hours on the 12-hour clock) and the first
// lower-case "e" the "m" behind it; ":" becomes TimeSeparator.
// Date pictures: "m" month, "d" day, "y" year, "n" month name, "w" day name; "/"
// becomes DateSeparator. Every other character is copied.
#pragma once

#include <cstdint>

#include "rules/counted_text.h"

// The text of `time` (seconds after midnight; -1 for no time) by `picture`, cut to
// 40 characters; the result has exactly the cut picture's length.
CountedText TimeToText(CountedText picture, std::int32_t time);

// The text of `day_number` (days from 1 January 1600; -1 for no date) by `picture`,
// cut to 40 characters; the result has exactly the cut picture's length.
CountedText DateToText(CountedText picture, std::int32_t day_number);

struct TimeParts {
  std::uint8_t hours = 0;
  std::uint8_t minutes = 0;
  std::uint8_t seconds = 0;
};

// Hours, minutes and seconds of `time`; all 0 for -1. The hours are not reduced
// to one day (90000 is 25 hours). See the definition for times whose parts do not
// fit a byte.
TimeParts SplitTimeOfDay(std::int32_t time);

// The text of the date `day`, `month`, `year` (two-digit years taken by the
// two-digit-year rule) by `picture`, cut to 40 characters; the weekday is blank
// when the parts are not a valid date.
CountedText DateTextOf(CountedText picture, std::int16_t day, std::int16_t month,
                       std::int16_t year);

// SPDX-License-Identifier: MIT
// Times of day and dates that Config.Bbs keeps as text: what the text reads back
// as, by the same pictures the conversion writes it with, and whether that is the
// value the board holds. A time kept as "hh:mm" loses its seconds, and a time
// outside one day has no "hh:mm" of its own; a date kept as "mm/dd/yy" reads back
// by the two-digit-year rule, so only the years 1900 to 1999 survive it. No time
// (-1) and no date (-1) become blanks, which read back as none: nothing is lost.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "rules/counted_text.h"

// How a value changes on its way into its text, for the loss report.
struct TextChange {
  std::string code;  // "time-seconds", "time-out-of-day", "date-century", "date-invalid"
  std::string what;  // "the seconds are lost: 12:34:56 is kept as 12:34"
  std::optional<std::string> reads_as;  // the reading of the kept text; none when it has none
};

// The change of `time` kept as `kept`, a text of the legacy time picture; none
// when the text reads back as `time`, or when `time` is no time and the text blank.
std::optional<TextChange> TimeChange(std::int32_t time, const CountedText& kept);

// The change of `day_number` kept as `kept`, a text of the event date picture.
std::optional<TextChange> DateChange(std::int32_t day_number, const CountedText& kept);

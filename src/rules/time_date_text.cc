// SPDX-License-Identifier: MIT
#include "rules/time_date_text.h"

#include <array>
#include <initializer_list>
#include <optional>
#include <string_view>

#include "rules/calendar.h"
#include "rules/picture_fill.h"

namespace {

// The board's fixed text settings.
constexpr char DateSeparator = '/';
constexpr char TimeSeparator = ':';
constexpr bool UpperCaseAmPm = false;
constexpr std::array<char, 2> AmPmLetters{'a', 'p'};

}  // namespace

// Each part is stored into a byte, keeping its low eight bits. This is exact for
// the times of day and for hours up to 255 (from 86400 to 921599 the hours simply
// run past 23). For the times that do not fit:
// - From 921600 (256 hours) on, the hours count again from 0 every 256 hours:
//   921600 gives 0:00:00, 925261 gives 1:01:01.
// - A negative time other than -1 has parts that are zero or negative (division
//   truncates toward zero), stored modulo 256: -3600 gives 255:00:00, -61 gives
//   0:255:255.
TimeParts SplitTimeOfDay(std::int32_t time) {
  TimeParts parts;
  if (time == -1) return parts;
  std::int32_t hours = time / 3600;
  std::int32_t minutes = (time - 3600 * hours) / 60;
  std::int32_t seconds = time - 3600 * hours - 60 * minutes;
  parts.hours = static_cast<std::uint8_t>(hours);
  parts.minutes = static_cast<std::uint8_t>(minutes);
  parts.seconds = static_cast<std::uint8_t>(seconds);
  return parts;
}

CountedText TimeToText(CountedText picture, std::int32_t time) {
  CountedText text = CutPicture(picture);
  TimeParts parts = SplitTimeOfDay(time);

  // The am/pm marker puts the hours on the 12-hour clock; the "e" behind it is
  // only noted now and written last, so its "m" is never taken for minutes.
  std::optional<std::size_t> marker_m;
  const std::string_view view = ViewOf(text);
  if (std::size_t t = view.find('t'); t != std::string_view::npos) {
    char marker = AmPmLetters[parts.hours < 12 ? 0 : 1];
    text.chars[t] = UpperCaseAmPm ? UpperCase(marker) : marker;
    if (std::size_t e = view.find('e'); e != std::string_view::npos) marker_m = e;
    if (parts.hours == 0) {
      parts.hours = 12;
    } else if (parts.hours >= 13 && parts.hours <= 23) {
      parts.hours = static_cast<std::uint8_t>(parts.hours - 12);
    }
  }

  if (time == -1) {
    for (char letter : {'h', 'm', 's'}) ReplaceLetter(text, letter, ' ');
  } else {
    FillLetterRun(text, 'h', parts.hours);
    FillLetterRun(text, 'm', parts.minutes);
    FillLetterRun(text, 's', parts.seconds);
  }
  ReplaceLetter(text, ':', TimeSeparator);
  if (marker_m) text.chars[*marker_m] = UpperCaseAmPm ? 'M' : 'm';
  return text;
}

CountedText DateToText(CountedText picture, std::int32_t day_number) {
  CountedText text = CutPicture(picture);
  if (day_number == -1) {
    for (char letter : {'m', 'n', 'd', 'y', 'w'}) ReplaceLetter(text, letter, ' ');
    ReplaceLetter(text, '/', DateSeparator);
    return text;
  }
  DateParts parts = SplitDayNumber(day_number);
  return DateTextOf(text, parts.day, parts.month, parts.year);
}

CountedText DateTextOf(CountedText picture, std::int16_t day, std::int16_t month,
                       std::int16_t year) {
  CountedText text = CutPicture(picture);
  year = FullYear(year);
  const std::uint8_t weekday = WeekdayOfDate(day, month, year);
  // Names come last, so the letters of an inserted name are never taken for
  // picture letters.
  FillLetterRun(text, 'm', month);
  FillLetterRun(text, 'd', day);
  FillLetterRun(text, 'y', year);
  FillLetterRun(text, 'n', month);
  FillLetterRun(text, 'w', weekday);
  ReplaceLetter(text, '/', DateSeparator);
  return text;
}

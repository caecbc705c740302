// SPDX-License-Identifier: MIT
#include "inspect/time_date_losses.h"

#include <string_view>

#include "rules/calendar.h"
#include "rules/events.h"
#include "rules/legacy_layout.h"
#include "rules/time_date_text.h"

namespace {

// Reports what a time or date loses when it is kept as text. Both public checks turn the kept text
// back into a number, compare that with the board's value, and describe a difference as a
// TextChange. Reading back picks digits by their place in the picture, then writes the result out
// again, so a text counts as readable only when it is exactly the text that value would get.
constexpr std::int32_t kNone = -1;
// The time of day of the board's records: seconds after midnight, within one day.
constexpr std::int32_t kLastSecondOfTheDay = 24 * 60 * 60 - 1;

// The input's own readings, as the listings show them.
constexpr char kTimeWithSeconds[] = "hh:mm:ss";
constexpr char kFullDate[] = "yyyy-mm-dd";

// The number written where `picture` holds `letter`: the characters of `text` at
// those places, which must all be digits; none when they are not.
std::optional<std::int32_t> DigitsAt(std::string_view picture, std::string_view text, char letter) {
  // Picture and text are walked by the same index, so their lengths must agree before text[i] is
  // read.
  if (text.size() != picture.size()) return std::nullopt;
  std::int32_t number = 0;
  bool any = false;
  for (std::size_t i = 0; i < picture.size(); ++i) {
    if (picture[i] != letter) continue;
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    // With picture "hh:mm", text "12:34" and letter 'm', number goes 0, 3, 34.
    number = 10 * number + (text[i] - '0');
    any = true;
  }
  // A letter the picture lacks gives none, not 0, which would pass for a real value.
  return any ? std::optional(number) : std::nullopt;
}

// The time of day that `kept` stands for: the one whose own text it is.
std::optional<std::int32_t> TimeReadBack(const CountedText& kept) {
  std::string_view picture = kLegacyTimePicture;
  auto hours = DigitsAt(picture, ViewOf(kept), 'h');
  auto minutes = DigitsAt(picture, ViewOf(kept), 'm');
  if (!hours || !minutes) return std::nullopt;
  std::int32_t time = 3600 * *hours + 60 * *minutes;
  // Digits alone do not prove a time: "12:75" adds up to 47700 seconds, whose own text is "13:15",
  // so it is refused here.
  if (time > kLastSecondOfTheDay || !(EventStartTimeText(time) == kept)) return std::nullopt;
  return time;
}

// The day number that `kept` stands for, by the two-digit-year rule.
std::optional<std::int32_t> DateReadBack(const CountedText& kept) {
  std::string_view picture = EventDatePicture;
  auto month = DigitsAt(picture, ViewOf(kept), 'm');
  auto day = DigitsAt(picture, ViewOf(kept), 'd');
  auto year = DigitsAt(picture, ViewOf(kept), 'y');
  if (!month || !day || !year) return std::nullopt;
  std::int32_t day_number =
      DayNumberOf(static_cast<std::int16_t>(*day), static_cast<std::int16_t>(*month),
                  static_cast<std::int16_t>(*year));
  // The same round trip as for times: a day number counts only if it is written back as `kept`.
  if (day_number == kNone || !(EventDateText(day_number) == kept)) return std::nullopt;
  return day_number;
}

std::string Text(const CountedText& text) { return std::string(ViewOf(text)); }

std::string TimeText(std::int32_t time) { return Text(TimeToText(TextOf(kTimeWithSeconds), time)); }

std::string DateText(std::int32_t day_number) {
  return Text(DateToText(TextOf(kFullDate), day_number));
}

// Splits the number into day, month and year and joins them again; a number that does not come
// back unchanged has no calendar date of its own.
bool IsADate(std::int32_t day_number) {
  DateParts parts = SplitDayNumber(day_number);
  return DayNumberOf(parts.day, parts.month, parts.year) == day_number;
}

}  // namespace

std::optional<TextChange> TimeChange(std::int32_t time, const CountedText& kept) {
  std::optional<std::int32_t> back = TimeReadBack(kept);
  // An empty `back` equals no time, so an unreadable text goes on to be reported.
  if (time == kNone || back == time) return std::nullopt;
  std::optional<std::string> reads_as;
  if (back) reads_as = Text(EventStartTimeText(*back));
  // 45296 is 12:34:56; kept as "12:34" it reads back as 45240, so it differs within the day and
  // only seconds are lost.
  if (time >= 0 && time <= kLastSecondOfTheDay)
    return TextChange{"time-seconds",
                      "the seconds are lost: " + TimeText(time) + " is kept as " + Text(kept),
                      reads_as};
  return TextChange{"time-out-of-day",
                    std::to_string(time) + " seconds is no time of day: it is kept as " +
                        Text(kept) +
                        (reads_as ? ", which reads as " + *reads_as : ", not one either"),
                    reads_as};
}

std::optional<TextChange> DateChange(std::int32_t day_number, const CountedText& kept) {
  std::optional<std::int32_t> back = DateReadBack(kept);
  if (day_number == kNone || back == day_number) return std::nullopt;
  std::optional<std::string> reads_as;
  if (back) reads_as = DateText(*back);
  // `reads_as` is set exactly when `back` is, so it can be dereferenced below; its first four
  // characters are the year because kFullDate begins with "yyyy".
  if (IsADate(day_number))
    return TextChange{"date-century",
                      "the century is lost: " + DateText(day_number) + " is kept as " + Text(kept) +
                          (back ? ", which reads as " + reads_as->substr(0, 4) : ", no date"),
                      reads_as};
  return TextChange{"date-invalid",
                    "day " + std::to_string(day_number) + " is no date: it is kept as " +
                        Text(kept) +
                        (reads_as ? ", which reads as " + *reads_as : ", not one either"),
                    reads_as};
}

// SPDX-License-Identifier: MIT
#include "rules/time_date_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <random>
#include <string>
#include <string_view>

namespace {

// The tables write each blank as "␣", as the board's documentation of pictures does.
std::string Blanks(std::string_view shown) {
  std::string text;
  constexpr std::string_view kBlank = "␣";
  for (std::size_t i = 0; i < shown.size();) {
    if (shown.substr(i, kBlank.size()) == kBlank) {
      text += ' ';
      i += kBlank.size();
    } else {
      text += shown[i++];
    }
  }
  return text;
}

std::string Shown(const CountedText& text) {
  std::string shown;
  for (char ch : ViewOf(text)) shown += ch == ' ' ? std::string("␣") : std::string(1, ch);
  return shown;
}

// The picture's letters and digits, for a test name.
std::string NameOf(std::string_view picture) {
  std::string name;
  for (char ch : picture) {
    if ((ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) {
      name += ch;
    }
  }
  return name;
}

std::string Signed(std::int64_t value) {
  return value < 0 ? "Minus" + std::to_string(-value) : std::to_string(value);
}

// ---- TimeToText ----

struct TimeCase {
  const char* picture;
  std::int32_t time;
  const char* text;
};

const TimeCase kTimeCases[] = {
    {"hh:mm", 0, "00:00"},
    {"hh:mm", 34200, "09:30"},
    {"hh:mm", 86399, "23:59"},
    {"hh:mm", -1, "␣␣:␣␣"},
    {"HH:MM", 34200, "␣9:30"},
    {"HH:MM", 0, "␣0:␣0"},
    {"hh:mm:ss", 86399, "23:59:59"},
    {"hh:mm␣te", 0, "12:00␣am"},
    {"hh:mm␣te", 45000, "12:30␣pm"},
    {"hh:mm␣te", 46800, "01:00␣pm"},
    {"Hh:mm␣te", 46800, "␣1:00␣pm"},
    {"h:mm␣te", 0, "2:00␣am"},
    {"hh:mm␣te", -1, "␣␣:␣␣␣am"},
    {"hh:mm:ss␣TE", 50000, "13:53:20␣TE"},
    {"hh:mm␣tt", 50400, "02:00␣pt"},
    {"HH:mm␣hh", 50000, "HH:53␣13"},
    {"hh:mm:ss␣hh", -1, "␣␣:␣␣:␣␣␣␣␣"},
    {"hh:mm", 90000, "25:00"},
    {"mm/dd/yy␣hh", 34200, "30/dd/yy␣09"},
};

// Times whose parts do not fit a byte: each part keeps its low eight bits.
const TimeCase kTimeOutsideCases[] = {
    {"hhh:mm:ss", 921599, "255:59:59"},  // the last time whose hours fit
    {"hh:mm:ss", 921600, "00:00:00"},    // 256 hours
    {"hh:mm:ss", 925261, "01:01:01"},
    {"hhh:mm:ss", -3600, "255:00:00"},  // hours -1
    {"hh:mmm:sss", -61, "00:255:255"},  // minutes -1, seconds -1
    {"hhh:mm␣te", -3600, "255:00␣pm"},  // 255 is not below 12 and stays
    {"hh:mm:ss", std::numeric_limits<std::int32_t>::max(), "43:14:07"},        // 596523 h
    {"hhh:mmm:sss", std::numeric_limits<std::int32_t>::min(), "213:242:248"},  // -596523 h
};

class TimeToTextTest : public testing::TestWithParam<TimeCase> {};

TEST_P(TimeToTextTest, FillsThePicture) {
  const TimeCase& c = GetParam();
  EXPECT_EQ(Shown(TimeToText(TextOf(Blanks(c.picture)), c.time)), c.text)
      << "picture " << c.picture << ", time " << c.time;
}

auto TimeName = [](const auto& info) {
  return NameOf(Blanks(info.param.picture)) + "At" + Signed(info.param.time);
};

INSTANTIATE_TEST_SUITE_P(Board, TimeToTextTest, testing::ValuesIn(kTimeCases), TimeName);
INSTANTIATE_TEST_SUITE_P(OutsideOneDay, TimeToTextTest, testing::ValuesIn(kTimeOutsideCases),
                         TimeName);

TEST(SplitTimeOfDay, KeepsHoursPastOneDayAndNothingForNoTime) {
  TimeParts parts = SplitTimeOfDay(90000);
  EXPECT_EQ(parts.hours, 25);
  EXPECT_EQ(parts.minutes, 0);
  EXPECT_EQ(parts.seconds, 0);
  parts = SplitTimeOfDay(86399);
  EXPECT_EQ(parts.hours, 23);
  EXPECT_EQ(parts.minutes, 59);
  EXPECT_EQ(parts.seconds, 59);
  parts = SplitTimeOfDay(-1);
  EXPECT_EQ(parts.hours, 0);
  EXPECT_EQ(parts.minutes, 0);
  EXPECT_EQ(parts.seconds, 0);
}

// ---- DateToText ----

struct DateCase {
  const char* picture;
  const char* day_144096;  // Sunday, 10 July 1994
  const char* no_date;     // day number -1
};

const DateCase kDateCases[] = {
    {"mm/dd/yy", "07/10/94", "␣␣/␣␣/␣␣"},
    {"MM/DD/YY", "␣7/10/94", "␣␣/␣␣/␣␣"},
    {"dd/mm/yyyy", "10/07/1994", "␣␣/␣␣/␣␣␣␣"},
    {"nnn␣dd,␣yyyy", "Jul␣10,␣1994", "␣␣␣␣␣␣,␣␣␣␣␣"},
    {"NNN␣DD␣YY", "JUL␣10␣94", "␣␣␣␣␣␣␣␣␣"},
    {"nnnnnnnnnn", "July␣␣␣␣␣␣", "␣␣␣␣␣␣␣␣␣␣"},
    {"wwwwwwwww", "Sunday␣␣␣", "␣␣␣␣␣␣␣␣␣"},
    {"WWW", "SUN", "␣␣␣"},
    {"Www", "WSu", "␣␣␣"},
    {"m/d/y", "7/0/4", "␣/␣/␣"},
    {"yyyyy", "01994", "␣␣␣␣␣"},
    {"YYYYY", "␣1994", "␣␣␣␣␣"},
    {"Mm/dd", "␣7/10", "␣␣/␣␣"},
    {"MM/dd␣mm", "MM/10␣07", "␣␣/␣␣␣␣␣"},
    {"dd/mm/yy␣mm", "10/07/94␣mm", "␣␣/␣␣/␣␣␣␣␣"},
    {"yy␣ht:se", "94␣ht:se", "␣␣␣ht:se"},
};

class DateToTextTest : public testing::TestWithParam<DateCase> {};

TEST_P(DateToTextTest, FillsThePictureForADayAndForNoDate) {
  const DateCase& c = GetParam();
  const CountedText picture = TextOf(Blanks(c.picture));
  EXPECT_EQ(Shown(DateToText(picture, 144096)), c.day_144096) << "picture " << c.picture;
  EXPECT_EQ(Shown(DateToText(picture, -1)), c.no_date) << "picture " << c.picture;
}

INSTANTIATE_TEST_SUITE_P(Board, DateToTextTest, testing::ValuesIn(kDateCases),
                         [](const auto& info) { return NameOf(Blanks(info.param.picture)); });

struct DayCase {
  std::int32_t day_number;
  const char* short_text;  // mm/dd/yy
  const char* long_text;   // www mm/dd/yyyy
};

const DayCase kDayCases[] = {
    {0, "01/01/00", "Sat␣01/01/1600"},      {59, "02/29/00", "Tue␣02/29/1600"},
    {60, "03/01/00", "Wed␣03/01/1600"},     {876581, "12/31/99", "Fri␣12/31/3999"},
    {876582, "01/01/00", "␣␣␣␣01/01/4000"}, {-5, "01/-4/00", "␣␣␣␣01/-4/1600"},
};

class DayNumberTextTest : public testing::TestWithParam<DayCase> {};

TEST_P(DayNumberTextTest, ShowsTheDateInShortAndLongPictures) {
  const DayCase& c = GetParam();
  EXPECT_EQ(Shown(DateToText(TextOf("mm/dd/yy"), c.day_number)), c.short_text)
      << "day " << c.day_number << ", picture mm/dd/yy";
  EXPECT_EQ(Shown(DateToText(TextOf("www mm/dd/yyyy"), c.day_number)), c.long_text)
      << "day " << c.day_number << ", picture www mm/dd/yyyy";
}

INSTANTIATE_TEST_SUITE_P(Board, DayNumberTextTest, testing::ValuesIn(kDayCases),
                         [](const auto& info) { return "Day" + Signed(info.param.day_number); });

// Day numbers whose parts leave 16 bits or whose arithmetic wraps: the text shows
// the parts as SplitDayNumber keeps them, with the weekday of those parts.
struct OutsideDayCase {
  const char* name;
  std::int32_t day_number;
  const char* picture;
  const char* text;
};

const OutsideDayCase kOutsideDayCases[] = {
    {"LastYearOf16Bits", 11383877, "www␣mm/dd/yyyyy", "␣␣␣␣12/31/32767"},
    {"FirstYearPast16Bits", 11383878, "www␣mm/dd/yyyyyy", "␣␣␣␣01/01/-32768"},
    {"FirstYearPast16BitsShort", 11383878, "mm/dd/yy", "01/01/68"},
    // 10 July 67530, whose year is kept as 1994: the text shows that Sunday.
    {"YearKeptAs1994", 144096 - 23376 + 164 * 146097, "www␣mm/dd/yyyy", "Sun␣07/10/1994"},
    {"LargestLong", std::numeric_limits<std::int32_t>::max(), "www␣mm/ddd/yyyy", "␣␣␣␣02/-27/1600"},
    {"LargestLongShort", std::numeric_limits<std::int32_t>::max(), "mm/dd/yy", "02/27/00"},
    {"DayMinus32769", -32770, "www␣mm/ddddd/yy", "␣␣␣␣01/32767/00"},
    // Day -65535 of January keeps only its low 16 bits: 1 January 1600, a Saturday.
    {"DayMinus65536", -65536, "www␣mm/dd/yyyy", "Sat␣01/01/1600"},
    {"SmallestLong", std::numeric_limits<std::int32_t>::min(), "www␣mm/dd/yyyy", "Sat␣01/01/1600"},
};

class OutsideDayTextTest : public testing::TestWithParam<OutsideDayCase> {};

TEST_P(OutsideDayTextTest, ShowsThePartsAsKept) {
  const OutsideDayCase& c = GetParam();
  EXPECT_EQ(Shown(DateToText(TextOf(Blanks(c.picture)), c.day_number)), c.text)
      << "day " << c.day_number << ", picture " << c.picture;
}

INSTANTIATE_TEST_SUITE_P(OutsideCalendar, OutsideDayTextTest, testing::ValuesIn(kOutsideDayCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- DateTextOf ----

struct PartsCase {
  const char* picture;
  std::int16_t day, month, year;
  const char* text;
};

const PartsCase kPartsCases[] = {
    {"www␣mm/dd/yyyy", 10, 7, 94, "Sun␣07/10/1994"},    // two-digit year
    {"www␣mm/dd/yyyy", 10, 7, 1994, "Sun␣07/10/1994"},  //
    {"www␣dd/mm", 31, 4, 1994, "␣␣␣␣31/04"},            // not a date: no weekday
    {"nnn␣dd", 1, 13, 1994, "␣␣␣␣01"},                  // no month 13: no name
    {"NNNN", 5, 0, 1994, "␣␣␣␣"},                       //
    {"nnnnnnnnn", 1, 9, 1994, "September"},             // the longest name, whole
    {"Nnnnnnnnnnn", 1, 9, 1994, "NSeptember␣"},         // the name from the first lower-case n
    {"nnnnnnNNN", 1, 9, 1994, "SeptemBER"},             // upper case where the picture is
    {"www␣ddd/yyy", -4, 1, 1600, "␣␣␣␣0-4/600"},        // a sign within the run
};

class DateTextOfTest : public testing::TestWithParam<PartsCase> {};

TEST_P(DateTextOfTest, FillsThePictureFromTheParts) {
  const PartsCase& c = GetParam();
  EXPECT_EQ(Shown(DateTextOf(TextOf(Blanks(c.picture)), c.day, c.month, c.year)), c.text)
      << "picture " << c.picture << ", parts " << c.day << "." << c.month << "." << c.year;
}

INSTANTIATE_TEST_SUITE_P(Board, DateTextOfTest, testing::ValuesIn(kPartsCases),
                         [](const auto& info) {
                           const PartsCase& c = info.param;
                           return NameOf(Blanks(c.picture)) + "Day" + Signed(c.day) + "Month" +
                                  std::to_string(c.month) + "Year" + std::to_string(c.year);
                         });

// ---- Pictures longer than 40 characters ----

TEST(PictureCut, OnlyTheFirst40CharactersAreFilledAndReturned) {
  // "hh" ends at the 40th character; ":mm" lies beyond the cut.
  const std::string time_picture = std::string(38, '.') + "hh:mm";
  EXPECT_EQ(ViewOf(TimeToText(TextOf(time_picture), 34200)), std::string(38, '.') + "09");
  // A run that the cut leaves out is not filled: here "yyyy" begins at the 41st.
  const std::string date_picture = std::string(40, '-') + "yyyy";
  EXPECT_EQ(ViewOf(DateToText(TextOf(date_picture), 144096)), std::string(40, '-'));
  // The longest text a picture can be given.
  const std::string longest(255, 'd');
  EXPECT_EQ(ViewOf(DateToText(TextOf(longest), 144096)), std::string(38, '0') + "10");
  EXPECT_EQ(ViewOf(DateToText(TextOf(longest), -1)), std::string(40, ' '));
  EXPECT_EQ(TimeToText(TextOf(longest), 0).length, 40);
}

TEST(PictureCut, APictureWithoutFieldLettersComesBackUnchanged) {
  const CountedText picture = TextOf("Quick fox, (C) 1994 - 2.0 / 3:4 [a-b]");
  EXPECT_EQ(ViewOf(TimeToText(picture, 50000)), ViewOf(picture));
  EXPECT_EQ(ViewOf(DateToText(picture, 144096)), ViewOf(picture));
  EXPECT_EQ(ViewOf(TimeToText(TextOf(""), 50000)), "");
  EXPECT_EQ(ViewOf(DateToText(TextOf(""), -1)), "");
}

// ---- Random pictures, times and day numbers ----

// A value spread over the whole range of a long, with the values the board uses
// and the edges of the documented behaviour drawn often.
std::int32_t DrawLong(std::mt19937& rng, std::int32_t usual_top,
                      std::initializer_list<std::int32_t> edges) {
  switch (rng() % 4) {
    case 0:
      return static_cast<std::int32_t>(rng());  // all 32 bits
    case 1:
      return std::uniform_int_distribution<std::int32_t>(-1, usual_top)(rng);
    case 2: {
      const std::int32_t edge = edges.begin()[rng() % edges.size()];
      const std::int64_t near = std::int64_t{edge} + static_cast<int>(rng() % 5) - 2;
      return static_cast<std::int32_t>(
          std::clamp<std::int64_t>(near, std::numeric_limits<std::int32_t>::min(),
                                   std::numeric_limits<std::int32_t>::max()));
    }
    default:
      return static_cast<std::int32_t>(rng() % 2 ? rng() % 100000000 : -(rng() % 100000000));
  }
}

bool IsTimeLetter(char ch) {
  return std::string_view("hmsHMSte").find(ch) != std::string_view::npos;
}
bool IsDateLetter(char ch) {
  return std::string_view("mdynwMDYNW").find(ch) != std::string_view::npos;
}

// Every result has the cut picture's length, and every picture character that is
// no field letter of the formatter comes through unchanged. The sanitizers watch
// every access on the way.
TEST(PictureSweep, RandomPicturesKeepTheirCutLengthAndTheirOtherCharacters) {
  constexpr std::string_view kAlphabet = "hmsdynwteHMSDYNWTEx/:,.- 0\xe9";
  constexpr int kCases = 150000;
  std::mt19937 rng(19940710);
  int failures = 0;
  for (int n = 0; n < kCases && failures < 10; ++n) {
    std::string picture(rng() % 61, ' ');
    for (char& ch : picture) ch = kAlphabet[rng() % kAlphabet.size()];
    const std::size_t cut = std::min<std::size_t>(picture.size(), 40);
    const std::int32_t time = DrawLong(rng, 86400 * 11, {0, 86399, 86400, 921599, 921600, -1});
    const std::int32_t day = DrawLong(
        rng, 876582, {0, 59, 60, 876581, 11383877, 11383878, 536870971, 536870972, -32768, -65536});
    const CountedText time_text = TimeToText(TextOf(picture), time);
    const CountedText date_text = DateToText(TextOf(picture), day);
    const auto check = [&](const CountedText& text, bool (*is_letter)(char), const char* what,
                           std::int32_t value) {
      bool same_length = text.length == cut;
      std::size_t changed = cut;
      for (std::size_t i = 0; same_length && i < cut; ++i) {
        if (!is_letter(picture[i]) && text.chars[i] != picture[i]) changed = i;
      }
      if (!same_length || changed != cut) {
        ADD_FAILURE() << what << " of " << value << " by picture \"" << picture << "\": length "
                      << int{text.length} << " (expected " << cut << "), text \"" << ViewOf(text)
                      << "\", changed at " << changed;
        ++failures;
      }
    };
    check(time_text, IsTimeLetter, "TimeToText", time);
    check(date_text, IsDateLetter, "DateToText", day);
  }
}

}  // namespace

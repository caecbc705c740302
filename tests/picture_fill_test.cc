// SPDX-License-Identifier: MIT
#include "rules/picture_fill.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks how a date or time picture is filled in: one run of a given letter is overwritten with a
// number or a name, and a separate step replaces a character throughout. Each row passes its
// picture, letter and value through the fill once and compares the whole picture, so text outside
// the run must survive.
struct FillCase {
  const char* name;
  const char* picture;
  char letter;
  std::int16_t value;
  // As long as the picture in every row: a value is cut or padded to its run, never widening it.
  const char* filled;
};

// Numbers and names treat leading upper-case letters differently: "MMm" with 123 fills all three
// places, while "Nn" with 9 keeps its "N" and writes only the "S" of "Sep", giving "NS". A value
// without a name, such as month 0 or weekday 7, blanks the run.
const FillCase kFillCases[] = {
    {"NumberWithLeadingZeros", "hhh", 'h', 7, "007"},
    {"NumberWithLeadingBlanks", "HHH", 'h', 7, "  7"},
    {"NumberLongerThanTheRunKeepsItsLastDigits", "yy", 'y', 1994, "94"},
    {"UpperCaseBeforeTheFirstLowerCaseJoinsTheNumber", "MMm", 'm', 123, "123"},
    {"MixedRunFromTheLeft", "mM", 'm', 5, "05"},
    {"OnlyTheFirstLowerCaseRun", "hh hh", 'h', 7, "07 hh"},
    {"LowerCaseRunBeforeAnEarlierUpperCaseRun", "HH x hh", 'h', 7, "HH x 07"},
    {"UpperCaseRunWhenNoLowerCase", "HH HH", 'h', 7, " 7 HH"},
    {"NegativeNumberZerosBeforeTheSign", "ddd", 'd', -4, "0-4"},
    {"NegativeNumberBlanksBeforeTheSign", "DDD", 'd', -4, " -4"},
    {"NameCutToTheRun", "nnn", 'n', 9, "Sep"},
    {"NamePaddedToTheRun", "wwwwwwww", 'w', 5, "Friday  "},
    {"NameUpperCaseLetterByLetter", "nN", 'n', 9, "SE"},
    {"NameStartsAtTheFirstLowerCase", "Nn", 'n', 9, "NS"},
    {"NoMonthName", "NNN", 'n', 0, "   "},
    {"NoDayName", "wwww", 'w', 7, "    "},
    {"LetterAbsent", "xyz:", 'h', 5, "xyz:"},
    {"EmptyPicture", "", 'h', 5, ""},
};

class FillLetterRunTest : public testing::TestWithParam<FillCase> {};

TEST_P(FillLetterRunTest, FillsTheFirstRunInPlace) {
  const FillCase& c = GetParam();
  CountedText picture = TextOf(c.picture);
  FillLetterRun(picture, c.letter, c.value);
  EXPECT_EQ(ViewOf(picture), c.filled)
      << "picture \"" << c.picture << "\", letter " << c.letter << ", value " << c.value;
}

INSTANTIATE_TEST_SUITE_P(Picture, FillLetterRunTest, testing::ValuesIn(kFillCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ReplaceLetter, ReplacesEveryOccurrenceInEitherCase) {
  CountedText picture = TextOf("Mm/mM:m");
  ReplaceLetter(picture, 'm', ' ');
  EXPECT_EQ(ViewOf(picture), "  /  : ");
  picture = TextOf("a/b/c");
  ReplaceLetter(picture, '/', '-');
  EXPECT_EQ(ViewOf(picture), "a-b-c");
  // Upper-case conversion touches only "a" to "z": an accented letter is its own.
  picture = TextOf("\xc9\xe9");
  ReplaceLetter(picture, '\xe9', 'x');
  EXPECT_EQ(ViewOf(picture), "\xc9x");
}

}  // namespace

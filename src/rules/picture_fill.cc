// SPDX-License-Identifier: MIT
#include "rules/picture_fill.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "rules/number_text.h"

namespace {

// The names shown for the date letters "n" (index 1 to 12) and "w" (0 to 6).
constexpr std::array<std::string_view, 13> MonthNames{
    "",     "January", "February",  "March",   "April",    "May",     "June",
    "July", "August",  "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> DayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                   "Thursday", "Friday", "Saturday"};

bool IsLetter(char ch, char letter) { return UpperCase(ch) == UpperCase(letter); }

// Expects the letter in lower case. A value outside the names, such as month 13, gives an empty
// view, which FillLetterRun turns into blanks.
std::string_view NameOf(char letter, std::int16_t value) {
  if (letter == 'n' && value >= 1 && value <= 12) return MonthNames[value];
  if (letter == 'w' && value >= 0 && value <= 6) return DayNames[value];
  return {};
}

}  // namespace

CountedText CutPicture(const CountedText& text) {
  CountedText picture = text;
  picture.length = std::min(picture.length, PictureCapacity);
  return picture;
}

char UpperCase(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; }

void ReplaceLetter(CountedText& picture, char letter, char replacement) {
  for (std::size_t i = 0; i < picture.length; ++i) {
    if (IsLetter(picture.chars[i], letter)) picture.chars[i] = replacement;
  }
}

// Text written here is not marked as filled: once "March" stands in the picture, a later call for
// "h" can match its last letter, so the order of calls matters.
void FillLetterRun(CountedText& picture, char letter, std::int16_t value) {
  const char upper = UpperCase(letter);
  const std::string_view text = ViewOf(picture);
  std::size_t first = text.find(letter);
  // Tried only when no lower-case letter exists anywhere: in "MM mm" the run for "m" starts at 3,
  // not at 0.
  if (first == std::string_view::npos) first = text.find(upper);
  if (first == std::string_view::npos) return;
  std::size_t last = first;
  while (last + 1 < text.size() && IsLetter(text[last + 1], letter)) ++last;
  const std::size_t run = last - first + 1;

  // The field text, as many characters as the run for a name, 40 for a number.
  std::array<char, 255> field;
  std::size_t field_length;
  const bool is_name = letter == 'n' || letter == 'w';
  if (is_name) {
    field_length = run;
    std::string_view name = NameOf(letter, value);
    for (std::size_t j = 0; j < run; ++j) field[j] = j < name.size() ? name[j] : ' ';
  } else {
    field_length = PictureCapacity;
    const CountedText number = NumberText(value);
    const std::string_view digits = ViewOf(number);
    // A 16-bit value has at most 6 characters ("-32768"), so the subtraction cannot wrap below
    // zero.
    std::fill_n(field.begin(), field_length - digits.size(), ' ');
    std::copy(digits.begin(), digits.end(), field.begin() + (field_length - digits.size()));
  }

  // From the run's end backwards, for as long as the picture shows the letter.
  std::size_t i = last + 1;  // one past the position written next
  std::size_t j = field_length;
  // For a name, j runs out at the start of the run. A number has 40 positions, so it can go on to
  // the left: 7 in "MMmm" starts from the run at 2 and gives "  07".
  while (i >= 1 && j >= 1 && IsLetter(picture.chars[i - 1], letter)) {
    char ch = field[j - 1];
    if (is_name) {
      if (picture.chars[i - 1] == upper) ch = UpperCase(ch);
    } else if (picture.chars[i - 1] == letter && ch == ' ') {
      ch = '0';
    }
    // Written last, because the case tests above still need the picture's own letter.
    picture.chars[i - 1] = ch;
    --i;
    --j;
  }
}

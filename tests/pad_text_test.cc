// SPDX-License-Identifier: MIT
#include "rules/pad_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks runs of one repeated character for counts on both sides of 80, building the expected text
// from each row's length and character.
struct PadCase {
  const char* name;
  std::uint8_t count;
  char ch;
  std::size_t length;  // the run made: count copies, or one above 80
};

// A count of 81 or 255 gives a single character, not a run cut to 80.
const PadCase kPadCases[] = {
    {"Zero", 0, '.', 0},     {"One", 1, '.', 1},        {"SeventyNine", 79, ' ', 79},
    {"Eighty", 80, ' ', 80}, {"EightyOne", 81, '-', 1}, {"Largest", 255, '-', 1},
};

class PadTextOf : public testing::TestWithParam<PadCase> {};

TEST_P(PadTextOf, IsARunOfTheCharacter) {
  const PadCase& c = GetParam();
  EXPECT_EQ(ViewOf(PadText(c.count, c.ch)), std::string(c.length, c.ch));
}

INSTANTIATE_TEST_SUITE_P(PadText, PadTextOf, testing::ValuesIn(kPadCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

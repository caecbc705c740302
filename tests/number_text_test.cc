// SPDX-License-Identifier: MIT
#include "rules/number_text.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// Checks the decimal text of signed 32-bit values from zero to both ends of the range, comparing
// the characters and then the length field with each row's literal.
struct NumberCase {
  const char* name;
  std::int32_t value;
  const char* text;
};

// INT32_MIN has no positive counterpart in 32 bits, so a conversion that simply negates its input
// would overflow there.
const NumberCase kNumberCases[] = {
    {"Zero", 0, "0"},
    {"One", 1, "1"},
    {"Ten", 10, "10"},
    {"LargestWord", 65535, "65535"},
    {"MinusOne", -1, "-1"},
    {"MinusTen", -10, "-10"},
    {"LargestLong", INT32_MAX, "2147483647"},
    {"SmallestLong", INT32_MIN, "-2147483648"},
};

class NumberTextOf : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberTextOf, IsTheDecimalTextWithoutPadding) {
  const NumberCase& c = GetParam();
  CountedText text = NumberText(c.value);
  EXPECT_EQ(ViewOf(text), c.text);
  EXPECT_EQ(text.length, std::string_view(c.text).size());
}

INSTANTIATE_TEST_SUITE_P(NumberText, NumberTextOf, testing::ValuesIn(kNumberCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

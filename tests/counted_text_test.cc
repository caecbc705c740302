// SPDX-License-Identifier: MIT
#include "rules/counted_text.h"

#include <gtest/gtest.h>

#include <array>

TEST(CountedText, TextOfCutsAt255Characters) {
  std::string long_text(300, 'x');
  EXPECT_EQ(TextOf(long_text).length, 255);
  EXPECT_EQ(ViewOf(TextOf("abc")), "abc");
}

// The store rule: the smaller of the source length byte and the capacity, the
// characters that follow the source length byte, nothing written after them.
TEST(CountedText, StoreTakesTheSmallerLengthAndLeavesTheRestOfTheField) {
  std::array<std::uint8_t, 8> source{200, 'a', 'b', 'c', 'd', 'e', 'f', 'g'};
  std::array<std::uint8_t, 8> target{};
  target.fill(0xEE);
  StoreText(target, 1, 4, source, 0);
  EXPECT_EQ(target[0], 0xEE);
  EXPECT_EQ(target[1], 4);
  EXPECT_EQ(target[2], 'a');
  EXPECT_EQ(target[5], 'd');
  EXPECT_EQ(target[6], 0xEE);

  source[0] = 2;
  target.fill(0);
  StoreText(target, 0, 4, source, 0);
  EXPECT_EQ(target[0], 2);
  EXPECT_EQ(target[2], 'b');
  EXPECT_EQ(target[3], 0);
}

// SPDX-License-Identifier: MIT
#include "rules/pad_text.h"

CountedText PadText(std::uint8_t count, char ch) {
  constexpr std::uint8_t kLongestRun = 80;
  // A count of 81 gives one character, not 80; 0 passes through as an empty text.
  if (count > kLongestRun) count = 1;
  CountedText text;
  text.length = count;
  for (std::uint8_t i = 0; i < count; ++i) text.chars[i] = ch;
  return text;
}

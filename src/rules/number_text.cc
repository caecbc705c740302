// SPDX-License-Identifier: MIT
#include "rules/number_text.h"

CountedText NumberText(std::int32_t value) {
  // The magnitude in 64 bits, so the smallest long has one too.
  std::int64_t magnitude = value < 0 ? -std::int64_t{value} : value;
  char digits[11];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude > 0);
  CountedText text;
  if (value < 0) text.chars[text.length++] = '-';
  while (count > 0) text.chars[text.length++] = digits[--count];
  return text;
}

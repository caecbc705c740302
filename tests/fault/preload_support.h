// SPDX-License-Identifier: MIT
// What the preloaded allocators of the fault tests share. They stand in front of the
// real allocator, so nothing here may itself ask for memory.
#pragma once

#include <cstddef>
#include <cstdlib>

namespace preload {

// dlsym may itself ask for memory while the allocator behind is being looked up;
// those few early requests are served from here and never passed on.
alignas(std::max_align_t) inline char early_heap[4096];
inline std::size_t early_used = 0;

inline void* EarlyAllocate(std::size_t size) {
  std::size_t rounded = (size + alignof(std::max_align_t) - 1) & ~(alignof(std::max_align_t) - 1);
  if (early_used + rounded > sizeof early_heap) return nullptr;
  void* block = early_heap + early_used;
  early_used += rounded;
  return block;
}

inline bool IsEarly(const void* block) {
  const char* at = static_cast<const char*>(block);
  return at >= early_heap && at < early_heap + sizeof early_heap;
}

// The number in the environment variable `name`; 0 when it is not set. Read on each
// call, which needs no memory.
inline std::size_t NumberIn(const char* name) {
  const char* text = std::getenv(name);
  std::size_t number = 0;
  for (; text != nullptr && *text >= '0' && *text <= '9'; ++text)
    number = number * 10 + static_cast<std::size_t>(*text - '0');
  return number;
}

// Appends the decimal digits of `value` to `line` at `length`.
inline void AppendDecimal(char* line, std::size_t& length, std::size_t value) {
  char digits[24];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (count > 0) line[length++] = digits[--count];
}

}  // namespace preload

// SPDX-License-Identifier: MIT
#include "rules/counted_text.h"

#include <algorithm>
#include <cassert>
#include <cstring>

// Only the length and the first `length` characters are set; the rest of `chars` keeps the zeros
// it starts with.
CountedText TextOf(std::string_view source) {
  CountedText text;
  // The cut comes before the narrowing to a byte: 300 characters give 255, where a bare cast would
  // give 44.
  text.length = static_cast<std::uint8_t>(std::min<std::size_t>(source.size(), 255));
  std::memcpy(text.chars.data(), source.data(), text.length);
  return text;
}

std::string_view ViewOf(const CountedText& text) { return {text.chars.data(), text.length}; }

// Bytes past `length` take no part, so a text shortened by lowering its length equals one built at
// that length.
bool operator==(const CountedText& a, const CountedText& b) { return ViewOf(a) == ViewOf(b); }

void StoreText(std::span<std::uint8_t> target, std::size_t target_offset, std::size_t capacity,
               std::span<const std::uint8_t> source, std::size_t source_offset) {
  // A length byte of 80 with capacity 40 stores 40 characters; one of 12 stores 12.
  std::size_t length = std::min<std::size_t>(source[source_offset], capacity);
  assert(target_offset + 1 + length <= target.size());
  assert(source_offset + 1 + length <= source.size());
  target[target_offset] = static_cast<std::uint8_t>(length);
  std::memcpy(&target[target_offset + 1], &source[source_offset + 1], length);
}

void StoreText(std::span<std::uint8_t> target, std::size_t target_offset, std::size_t capacity,
               const CountedText& text) {
  std::size_t length = std::min<std::size_t>(text.length, capacity);
  assert(target_offset + 1 + length <= target.size());
  target[target_offset] = static_cast<std::uint8_t>(length);
  std::memcpy(&target[target_offset + 1], text.chars.data(), length);
}

CountedText ReadText(std::span<const std::uint8_t> record, std::size_t offset,
                     std::size_t capacity) {
  CountedText text;
  // The returned length is cut as well, so it matches the characters copied: a length byte of 200
  // with capacity 66 gives 66.
  text.length = static_cast<std::uint8_t>(std::min<std::size_t>(record[offset], capacity));
  assert(offset + 1 + text.length <= record.size());
  std::memcpy(text.chars.data(), &record[offset + 1], text.length);
  return text;
}

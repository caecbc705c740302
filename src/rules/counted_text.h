// SPDX-License-Identifier: MIT
// CountedText: a text as the board's record files hold it, one length byte followed
// by the characters. Texts of the run are at most 255 characters long; a field of
// capacity N inside a record occupies N + 1 bytes.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

struct CountedText {
  std::uint8_t length = 0;
  std::array<char, 255> chars{};
};

// The text of `source`, cut to 255 characters.
CountedText TextOf(std::string_view source);

// The texts one after the other, cut to 255 characters, made when the program is
// compiled: a status line built from a file's name costs the run nothing.
consteval CountedText Joined(std::initializer_list<std::string_view> parts) {
  CountedText text;
  for (std::string_view part : parts)
    for (char c : part)
      if (text.length < text.chars.size()) text.chars[text.length++] = c;
  return text;
}

// The characters of `text`, `text.length` of them.
std::string_view ViewOf(const CountedText& text);

bool operator==(const CountedText& a, const CountedText& b);

// Stores the counted text found at `source_offset` of `source` into the field of
// capacity `capacity` at `target_offset` of `target`: the length byte becomes the
// smaller of the source's length byte and the capacity, and that many characters
// follow it. The field's bytes after them are left as they were. The source
// field's own capacity is not consulted, so the characters may run on into the
// fields that follow it.
void StoreText(std::span<std::uint8_t> target, std::size_t target_offset, std::size_t capacity,
               std::span<const std::uint8_t> source, std::size_t source_offset);

// Stores `text` into the field of capacity `capacity` at `target_offset`, by the
// same rule.
void StoreText(std::span<std::uint8_t> target, std::size_t target_offset, std::size_t capacity,
               const CountedText& text);

// The counted text at `offset` of `record`, whose length byte is taken as stated
// but whose characters are read only up to `capacity` of them.
CountedText ReadText(std::span<const std::uint8_t> record, std::size_t offset,
                     std::size_t capacity);

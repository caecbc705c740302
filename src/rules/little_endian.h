// SPDX-License-Identifier: MIT
// Field access for the board's record files. Every integer in them is little-endian
// and may stand at any offset, so fields are read and written byte by byte through
// these helpers rather than through casts or native structs.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>

inline std::uint8_t GetByte(std::span<const std::uint8_t> record, std::size_t offset) {
  assert(offset < record.size());
  return record[offset];
}

inline std::uint16_t GetWord(std::span<const std::uint8_t> record, std::size_t offset) {
  assert(offset + 2 <= record.size());
  return static_cast<std::uint16_t>(record[offset] | record[offset + 1] << 8);
}

inline std::int32_t GetLong(std::span<const std::uint8_t> record, std::size_t offset) {
  assert(offset + 4 <= record.size());
  std::uint32_t value = std::uint32_t{record[offset]} | std::uint32_t{record[offset + 1]} << 8 |
                        std::uint32_t{record[offset + 2]} << 16 |
                        std::uint32_t{record[offset + 3]} << 24;
  return static_cast<std::int32_t>(value);
}

inline void PutByte(std::span<std::uint8_t> record, std::size_t offset, std::uint8_t value) {
  assert(offset < record.size());
  record[offset] = value;
}

inline void PutWord(std::span<std::uint8_t> record, std::size_t offset, std::uint16_t value) {
  assert(offset + 2 <= record.size());
  record[offset] = static_cast<std::uint8_t>(value);
  record[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

inline void PutLong(std::span<std::uint8_t> record, std::size_t offset, std::int32_t value) {
  assert(offset + 4 <= record.size());
  auto bits = static_cast<std::uint32_t>(value);
  for (std::size_t i = 0; i < 4; ++i) record[offset + i] = static_cast<std::uint8_t>(bits >> 8 * i);
}

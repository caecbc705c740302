// The legacy configuration record, Config.Bbs: 9711 bytes, no header, nothing after
// the last field, little-endian integers at any offset.
//
//   OFFSET        SIZE  REGION
//   0    .. 1340  1341  general block (general settings conversion)
//   1341 .. 1910   570  event table: 30 entries of 19 bytes
//   1911 .. 9710  7800  message area table: 200 entries of 39 bytes
#pragma once

#include <cstddef>

#include "driver/run_buffers.h"

inline constexpr std::size_t kLegacyRecordSize = kLegacyConfigSize;
inline constexpr std::size_t kGeneralBlockOffset = 0;
inline constexpr std::size_t kGeneralBlockSize = 1341;
inline constexpr std::size_t kEventTableOffset = 1341;
inline constexpr std::size_t kEventEntryCount = 30;
inline constexpr std::size_t kEventEntrySize = 19;
inline constexpr std::size_t kMessageAreaTableOffset = 1911;
inline constexpr std::size_t kMessageAreaEntryCount = 200;
inline constexpr std::size_t kMessageAreaEntrySize = 39;

static_assert(kGeneralBlockOffset + kGeneralBlockSize == kEventTableOffset);
static_assert(kEventTableOffset + kEventEntryCount * kEventEntrySize == kMessageAreaTableOffset);
static_assert(kMessageAreaTableOffset + kMessageAreaEntryCount * kMessageAreaEntrySize ==
              kLegacyRecordSize);
static_assert(kLegacyRecordSize == 0x25EF);

// Writes the run's LegacyConfig buffer to "Config.BBs" in one request, replacing any
// file of that name only once the new one is complete.
void WriteLegacyConfig();

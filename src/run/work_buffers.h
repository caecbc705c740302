// SPDX-License-Identifier: MIT
// The run's two work buffers, sized by the layouts of the records they hold. They are
// obtained and zero-filled at the start of the run, before any step runs, and are
// the only thing the steps share.
#pragma once

#include <cstdint>
#include <span>

#include "rules/input_records.h"
#include "rules/legacy_layout.h"

// TarvaCFG.Dat's general record is read into the first; the second becomes
// Config.Bbs.
extern std::uint8_t* GeneralRecord;
extern std::uint8_t* LegacyConfig;

inline std::span<std::uint8_t, kGeneralRecordSize> GeneralRecordBytes() {
  return std::span<std::uint8_t, kGeneralRecordSize>(GeneralRecord, kGeneralRecordSize);
}
inline std::span<std::uint8_t, kLegacyRecordSize> LegacyConfigBytes() {
  return std::span<std::uint8_t, kLegacyRecordSize>(LegacyConfig, kLegacyRecordSize);
}

// The run's two work buffers and the one routine through which every buffer of the
// run is obtained.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "runtime/call_site.h"

inline constexpr std::size_t kGeneralRecordSize = 2084;
inline constexpr std::size_t kLegacyConfigSize = 9711;

// `TarvaCFG.Dat` is read into the first; the second becomes `Config.Bbs`. Both are
// obtained and zero-filled at the start of the run, before any step runs.
extern std::uint8_t* GeneralRecord;
extern std::uint8_t* LegacyConfig;

inline std::span<std::uint8_t, kGeneralRecordSize> GeneralRecordBytes() {
  return std::span<std::uint8_t, kGeneralRecordSize>(GeneralRecord, kGeneralRecordSize);
}
inline std::span<std::uint8_t, kLegacyConfigSize> LegacyConfigBytes() {
  return std::span<std::uint8_t, kLegacyConfigSize>(LegacyConfig, kLegacyConfigSize);
}

// A block of `size` bytes filled with zeros; a request that cannot be met ends the
// run with run-time error 203, located at the caller.
std::uint8_t* ObtainBuffer(std::size_t size, CallSite where = CallSite::Current());

void ReleaseBuffer(std::uint8_t* block);

// SPDX-License-Identifier: MIT
// The event step of the run: the 30 records of EventCFG.Dat into the event table of
// the run's LegacyConfig buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "rules/input_records.h"

// Reads EventCFG.Dat record by record, each into a buffer of its own obtained for it
// and released after it, and writes entries 1 to 30. Shows "Reading : EventCFG.Dat".
void ConvertEvents();

// Fills entry `number` (1 to 30) of the event table of the run's LegacyConfig buffer
// from record `number`, once it has been read; no file is touched.
void StoreEvent(std::size_t number, std::span<const std::uint8_t, EventRecord::Size> record);

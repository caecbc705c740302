// The message area conversion: the 200 records of MsgCFG.Dat into the message area
// table (offsets 1911 .. 9710) of the run's LegacyConfig buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "convert/input_records.h"

// Reads MsgCFG.Dat record by record, each into a buffer of its own obtained for it
// and released after it, and writes entries 1 to 200. Shows "Reading : MsgCFG.Dat".
void ConvertMessageAreas();

// Fills one legacy entry from one record, field by field of the record's table: the
// name cut to 16 characters, the four area bytes, and the record's groups 1, 2 and
// 4 (the third is dropped). Writes
// nothing of the entry after the stored name characters up to its area bytes.
void StoreMessageAreaEntry(std::span<const std::uint8_t, MessageAreaRecord::Size> record,
                           std::span<std::uint8_t, kMessageAreaEntrySize> entry);

// Fills entry `number` (1 to 200) of the message area table of the run's LegacyConfig
// buffer from record `number`, once it has been read; no file is touched.
void StoreMessageArea(std::size_t number,
                      std::span<const std::uint8_t, MessageAreaRecord::Size> record);

// SPDX-License-Identifier: MIT
// The message area step of the run: the 200 records of MsgCFG.Dat into the message
// area table of the run's LegacyConfig buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "rules/input_records.h"

// Reads MsgCFG.Dat record by record, each into a buffer of its own obtained for it
// and released after it, and writes entries 1 to 200. Shows "Reading : MsgCFG.Dat".
void ConvertMessageAreas();

// Fills entry `number` (1 to 200) of the message area table of the run's LegacyConfig
// buffer from record `number`, once it has been read; no file is touched.
void StoreMessageArea(std::size_t number,
                      std::span<const std::uint8_t, MessageAreaRecord::Size> record);

// SPDX-License-Identifier: MIT
// The message area conversion's rules: a MsgCFG.Dat record into an entry of the
// message area table (offsets 1911 .. 9710) of Config.Bbs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "rules/input_records.h"

// Fills one legacy entry from one record, field by field of the record's table: the
// name cut to 16 characters, the four area bytes, and the record's groups 1, 2 and
// 4 (the third is dropped). Writes
// nothing of the entry after the stored name characters up to its area bytes.
void StoreMessageAreaEntry(std::span<const std::uint8_t, MessageAreaRecord::Size> record,
                           std::span<std::uint8_t, kMessageAreaEntrySize> entry);

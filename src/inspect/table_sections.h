// SPDX-License-Identifier: MIT
// The tables of the board's files as sections: the event table and the message
// area table of Config.Bbs, entry by entry, and the fields the conversion reads
// from each record of EventCFG.Dat, MsgCFG.Dat and FileCFG.Dat.
#pragma once

#include <cstdint>
#include <span>

#include "inspect/record_fields.h"

// The 30 entries of the event table, and the 200 of the message area table, of a
// whole Config.Bbs record.
Section EventTableSection(std::span<const std::uint8_t> config);
Section MessageAreaTableSection(std::span<const std::uint8_t> config);

// The fields the conversion reads from the 30 records of EventCFG.Dat, and from
// the 200 of MsgCFG.Dat: a text as far as the entry field it goes to holds it.
Section EventRecordsSection(std::span<const std::uint8_t> events);
Section MessageAreaRecordsSection(std::span<const std::uint8_t> areas);

// The fields the file area list reads from the 200 records of FileCFG.Dat: Name and
// Path go to Varnolek.Ctl whole, as far as their 66 characters.
Section FileAreaRecordsSection(std::span<const std::uint8_t> areas);

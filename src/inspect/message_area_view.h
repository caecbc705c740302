// Listings of the message areas: the message area table of Config.Bbs and the
// records of MsgCFG.Dat, one aligned row per entry, with runs of empty entries
// folded.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "inspect/record_fields.h"

// The 200 entries of the message area table of a whole Config.Bbs record.
Section MessageAreaTableSection(std::span<const std::uint8_t> config);
std::string MessageAreaTableView(std::span<const std::uint8_t> config);

// The fields the conversion reads from the 200 records of MsgCFG.Dat: the name as
// far as it is carried, the four area bytes and the three groups that are kept.
Section MessageAreaRecordsSection(std::span<const std::uint8_t> areas);
std::string MessageAreaRecordsView(std::span<const std::uint8_t> areas);

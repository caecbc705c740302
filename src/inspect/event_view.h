// Listings of the events: the event table of Config.Bbs and the records of
// EventCFG.Dat, one aligned row per entry, with runs of empty entries folded.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "inspect/record_fields.h"

// The 30 entries of the event table of a whole Config.Bbs record.
Section EventTableSection(std::span<const std::uint8_t> config);
std::string EventTableView(std::span<const std::uint8_t> config);

// The fields the conversion reads from the 30 records of EventCFG.Dat.
Section EventRecordsSection(std::span<const std::uint8_t> events);
std::string EventRecordsView(std::span<const std::uint8_t> events);

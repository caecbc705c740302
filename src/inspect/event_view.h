// Listings of the events: the event table of Config.Bbs and the records of
// EventCFG.Dat, one aligned row per entry, with runs of empty entries folded.
#pragma once

#include <cstdint>
#include <span>
#include <string>

// The 30 entries of the event table of a whole Config.Bbs record.
std::string EventTableView(std::span<const std::uint8_t> config);

// The fields the conversion reads from the 30 records of EventCFG.Dat.
std::string EventRecordsView(std::span<const std::uint8_t> events);

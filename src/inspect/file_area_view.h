// Listing of the file areas of FileCFG.Dat: the name, the path and the listed
// number of each of the 200 records, one aligned row per record, with runs of
// empty records folded.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "inspect/record_fields.h"

Section FileAreaRecordsSection(std::span<const std::uint8_t> areas);
std::string FileAreaRecordsView(std::span<const std::uint8_t> areas);

// SPDX-License-Identifier: MIT
// The two general-settings layouts as sections, made from the rule table of the
// general settings conversion: the general block of Config.Bbs field by field, and
// the fields of TarvaCFG.Dat that the conversion reads, each with the legacy field
// it goes to.
#pragma once

#include <cstdint>
#include <span>

#include "inspect/record_fields.h"

// The general block (offsets 0 .. 1340) of a whole Config.Bbs record, every field
// in offset order, with the two stretches that no field covers.
Section GeneralBlockSection(std::span<const std::uint8_t> config);

// The fields the conversion reads from TarvaCFG.Dat's general record, in the
// order of their offsets in it.
Section GeneralRecordSection(std::span<const std::uint8_t> general);

// SPDX-License-Identifier: MIT
// PadText: a run of one character, for the filler between the control file's
// columns.
#pragma once

#include <cstdint>

#include "rules/counted_text.h"

// `count` copies of `ch`; a count above 80 (the widest line) gives a single `ch`.
CountedText PadText(std::uint8_t count, char ch);

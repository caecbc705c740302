// SPDX-License-Identifier: MIT
// NumberText: the decimal text of a number.
#pragma once

#include <cstdint>

#include "rules/counted_text.h"

// `value` in decimal: a minus sign when negative, no leading zeros, "0" for zero.
CountedText NumberText(std::int32_t value);

// SPDX-License-Identifier: MIT
#include "run/work_buffers.h"

// Both start null, and the span accessors do not check.
std::uint8_t* GeneralRecord = nullptr;
std::uint8_t* LegacyConfig = nullptr;

// SPDX-License-Identifier: MIT
// What the general settings conversion loses of TarvaCFG.Dat, found from its rule
// table: texts cut to a legacy field's capacity, length bytes above their own
// field's capacity, a byte kept only as a flag, and bytes other than 0 where no
// rule reads.
#pragma once

#include <cstdint>
#include <span>

#include "inspect/losses.h"

// The losses of the general record `general` (the first 2084 bytes of the file,
// as the run reads them), added to `losses`.
void GeneralSettingsLosses(std::span<const std::uint8_t> general, LossList& losses);

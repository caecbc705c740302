// SPDX-License-Identifier: MIT
// The writer of the legacy configuration record, Config.Bbs (layout in
// legacy_layout.h).
#pragma once

// Writes the run's LegacyConfig buffer to "Config.BBs" in one request, replacing any
// file of that name only once the new one is complete.
void WriteLegacyConfig();

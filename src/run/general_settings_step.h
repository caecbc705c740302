// SPDX-License-Identifier: MIT
// The general settings step of the run: TarvaCFG.Dat's general record into the
// general block of the run's LegacyConfig buffer, by the rules of general_settings.h.
#pragma once

// Reads TarvaCFG.Dat into the run's GeneralRecord buffer in one request and stores
// the general block from it. Shows "Reading : TarvaCFG.Dat".
void ConvertGeneralSettings();

// Stores the general block of LegacyConfig from the GeneralRecord buffer, rule by
// rule; touches no file and nothing of LegacyConfig outside offsets 0 .. 1340.
void StoreGeneralBlock();

// SPDX-License-Identifier: MIT
// What the conversion loses of the table files, record by record: MsgCFG.Dat,
// EventCFG.Dat and FileCFG.Dat, each found by the conversion's own field tables and
// the routines it stores and lists with.
#pragma once

#include <cstdint>
#include <span>

#include "inspect/losses.h"

// What the conversion loses of the 200 records of MsgCFG.Dat, the 30 of
// EventCFG.Dat and the 200 of FileCFG.Dat, each file's bytes as the run reads it
// (its kind's size, zeros where the file ends early), added to `losses`.
void MessageAreaLosses(std::span<const std::uint8_t> bytes, LossList& losses);
void EventLosses(std::span<const std::uint8_t> bytes, LossList& losses);
void FileAreaLosses(std::span<const std::uint8_t> bytes, LossList& losses);

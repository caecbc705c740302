// SPDX-License-Identifier: MIT
// What Varnolek.Ctl changes of a file area it lists: a space of the name is
// written as "_", so the name can no longer be told from one that holds "_"; a
// control byte in a name or a path breaks its line (CR, LF) or shifts its columns.
// And what an area it does not list still does to it: a path whose length byte is
// above its capacity widens the first column of every line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "inspect/losses.h"
#include "rules/input_records.h"

// Whether the record holds an area at all: a name, a path or a number.
bool AreaHoldsSomething(std::span<const std::uint8_t, FileAreaRecord::Size> record);

// The losses of record `number`, at `at` of FileCFG.Dat, in the lines of the list.
void ControlFileLosses(std::span<const std::uint8_t, FileAreaRecord::Size> record, std::size_t at,
                       std::size_t number, LossList& losses);

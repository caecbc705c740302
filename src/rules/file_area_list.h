// SPDX-License-Identifier: MIT
// The file area list's rules: Varnolek.Ctl, listed from the 200 records of
// FileCFG.Dat (the step that writes it is in steps/file_area_step.h).
//
// One line for each file area whose name has at least three characters, in record
// order, each ended by CR LF and nothing after the last:
//
//   path, LongestPath - length(path) + 3 spaces, WidestNumber - digits spaces,
//   ListedNumber in decimal, three spaces, name with spaces as underscores
//
// so the numbers stand right-aligned in one column. LongestPath and WidestNumber
// (each at least 1) are measured over all 200 records, listed or not, before a
// trailing backslash is taken off a path longer than 3 characters. A Name or Path
// whose length byte exceeds the field's 66 characters is taken as its 66
// characters, so nothing outside the record's own bytes is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "rules/counted_text.h"
#include "rules/input_records.h"

// Whether `record` gets a line in the list: its name has at least 3 characters.
bool IsListedFileArea(std::span<const std::uint8_t, FileAreaRecord::Size> record);

// What the list takes from one record: whether it is listed, and its path, number
// and name as they are measured, before a trailing backslash is taken off the path
// and the name's spaces become underscores.
struct FileAreaColumns {
  bool listed;
  CountedText path;
  CountedText number;
  CountedText name;
};
FileAreaColumns ColumnsOf(std::span<const std::uint8_t, FileAreaRecord::Size> record);

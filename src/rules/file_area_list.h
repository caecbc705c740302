// SPDX-License-Identifier: MIT
// The file area list's rules: Varnolek.Ctl, listed from the 200 records of
// FileCFG.Dat (the step that reads the records and writes the list is
// run/file_area_step.h).
//
// One line for each file area whose name has at least three characters, in record
// order, each ended by CR LF and nothing after the last:
//
//   path, longest_path - length(path) + 3 spaces, widest_number - digits spaces,
//   ListedNumber in decimal, three spaces, name with spaces as underscores
//
// so the numbers stand right-aligned in one column. The two widths (each at least
// 1) are measured over all 200 records, listed or not, before a trailing backslash
// is taken off a path longer than 3 characters. A Name or Path whose length byte
// exceeds the field's 66 characters is taken as its 66 characters, so nothing
// outside the record's own bytes is read.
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

// The widths of the first column (the longest path) and of the number column (the
// widest number), over every record of the file.
struct FileAreaWidths {
  std::int16_t longest_path = 1;
  std::int16_t widest_number = 1;
};
FileAreaWidths MeasureWidths(std::span<std::uint8_t* const, FileAreaRecord::Count> records);

// The list writes a name's spaces as this character, which cannot be told from an
// underscore of the name's own.
inline constexpr char kSpaceWrittenAs = '_';

// `name` with its spaces as the list writes them.
CountedText ListedName(CountedText name);

// The spaces between the path's column and the number's, and between the number and
// the name.
inline constexpr std::uint8_t kColumnGap = 3;

// One record's line, in the pieces it is written in: the path, the spaces that pad
// it to its column and the number's, the number, then the gap, the name and CR LF.
struct FileAreaLine {
  CountedText path;
  std::uint8_t path_filler;
  std::uint8_t number_filler;
  CountedText number;
  CountedText name;
};

// The line of `record` in a list of the given widths; false when the record is not
// listed.
bool LineOf(std::span<const std::uint8_t, FileAreaRecord::Size> record,
            const FileAreaWidths& widths, FileAreaLine& line);

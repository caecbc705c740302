// The file area list: Varnolek.Ctl, written from the 200 records of FileCFG.Dat.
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

#include "convert/input_records.h"
#include "platform/dos_file.h"
#include "support/counted_text.h"

// Reads all 200 records into buffers held at once (pass 1, measuring), then writes
// the list (pass 2). Shows "Reading : FileCFG.Dat", then "Writting : Varnolek.Ctl".
void ListFileAreas();

// The 200 records, each in a buffer of its own of FileAreaRecord::Size bytes, held
// from the first read until the list is written.
extern std::uint8_t* FileAreaRecords[FileAreaRecord::Count];

// Pass 1's reading: keeps record `number` (1 to 200), read into `record`, as
// FileAreaRecords[number - 1].
void HoldFileArea(std::size_t number, std::uint8_t* record);

// Releases the 200 held records once the list is written.
void ReleaseFileAreas();

// Pass 1's measuring, once every record has been read: LongestPath and
// WidestNumber over all 200 held records.
void MeasureFileAreas();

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

// Pass 2: the line of every held record that is listed, in record order, written to
// `list` piece by piece, each write checked.
void WriteFileAreaLines(DosFile& list);

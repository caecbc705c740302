// SPDX-License-Identifier: MIT
// The file area step of the run: Varnolek.Ctl, written from the 200 records of
// FileCFG.Dat by the rules of rules/file_area_list.h: the step reads the records,
// writes the lines and checks every file operation.
#pragma once

#include <cstddef>
#include <cstdint>

#include "host/dos_file.h"
#include "rules/file_area_list.h"
#include "rules/input_records.h"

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

// Pass 1's measuring, once every record has been read: the widths of the list's
// columns over all 200 held records.
FileAreaWidths MeasureFileAreas();

// Pass 2: the line of every held record that is listed, in record order, written to
// `list` piece by piece, each write checked.
void WriteFileAreaLines(DosFile& list, const FileAreaWidths& widths);

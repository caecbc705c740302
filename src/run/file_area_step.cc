// SPDX-License-Identifier: MIT
#include "run/file_area_step.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "host/dos_file.h"
#include "rules/counted_text.h"
#include "rules/file_area_list.h"
#include "rules/input_records.h"
#include "rules/pad_text.h"
#include "run/buffers.h"
#include "run/failure_rule.h"
#include "run/record_reader.h"
#include "run/write_at.h"

std::uint8_t* FileAreaRecords[FileAreaRecord::Count];

namespace {

namespace Area = FileAreaRecord;

void WriteLine(DosFile& list, std::span<const std::uint8_t, Area::Size> record,
               const FileAreaWidths& widths) {
  FileAreaLine line;
  if (!LineOf(record, widths, line)) return;
  CheckFile(DosWriteText(list, ViewOf(line.path)), "write", kControlFile);
  CheckFile(DosWriteText(list, ViewOf(PadText(line.path_filler, ' '))), "write", kControlFile);
  CheckFile(DosWriteText(list, ViewOf(PadText(line.number_filler, ' '))), "write", kControlFile);
  CheckFile(DosWriteText(list, ViewOf(line.number)), "write", kControlFile);
  // The gap, the name and the line end go out in one write, put together on the
  // stack: while the 200 records are held the heap has no room to spare.
  const CountedText& name = line.name;
  char tail[kColumnGap + sizeof name.chars + 2];
  std::memset(tail, ' ', kColumnGap);
  std::memcpy(tail + kColumnGap, name.chars.data(), name.length);
  std::memcpy(tail + kColumnGap + name.length, "\r\n", 2);
  CheckFile(DosWriteText(list, std::string_view(tail, kColumnGap + name.length + 2)), "write",
            kControlFile);
}

}  // namespace

FileAreaWidths MeasureFileAreas() { return MeasureWidths(FileAreaRecords); }

void WriteFileAreaLines(DosFile& list, const FileAreaWidths& widths) {
  for (const std::uint8_t* record : FileAreaRecords)
    WriteLine(list, std::span<const std::uint8_t, Area::Size>(record, Area::Size), widths);
}

void HoldFileArea(std::size_t number, std::uint8_t* record) {
  FileAreaRecords[number - 1] = record;
}

void ReleaseFileAreas() {
  for (std::uint8_t*& record : FileAreaRecords) {
    ReleaseBuffer(record);
    record = nullptr;
  }
}

namespace {

// Pass 2, while FileCFG.Dat is still open: the list is complete on disk before the
// source file is let go.
void WriteControlFile() {
  FileAreaWidths widths = MeasureFileAreas();
  // "Writting" is the status line's own spelling, kept on purpose: do not correct it.
  ShowStatus(Joined({"Writting : ", kControlFile}));
  DosFile list;
  CheckFile(DosCreate(list, kControlFile), "create", kControlFile);
  WriteFileAreaLines(list, widths);
  ReleaseFileAreas();
  CheckFile(DosClose(list), "replace", kControlFile);
}

}  // namespace

void ListFileAreas() {
  ShowStatus(Joined({"Reading : ", kFileAreaFile}));
  ReadRecordFile({.name = kFileAreaFile,
                  .record_size = Area::Size,
                  .record_count = Area::Count,
                  .store = HoldFileArea,
                  .buffers = RecordBuffers::kKeptByStore,
                  .before_close = WriteControlFile});
}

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

namespace R = FileAreaRecord;

// The widths of the first and the number column, measured over every record.
std::int16_t LongestPath;
std::int16_t WidestNumber;

constexpr std::uint8_t kShortestTrimmedPath = 4;
constexpr std::uint8_t kColumnGap = 3;

std::span<const std::uint8_t, R::Size> RecordBytes(std::size_t index) {
  return std::span<const std::uint8_t, R::Size>(FileAreaRecords[index], R::Size);
}

void Measure(std::size_t index) {
  FileAreaColumns columns = ColumnsOf(RecordBytes(index));
  if (columns.path.length > LongestPath) LongestPath = columns.path.length;
  if (columns.number.length > WidestNumber) WidestNumber = columns.number.length;
}

void WriteLine(DosFile& list, std::size_t index) {
  FileAreaColumns columns = ColumnsOf(RecordBytes(index));
  if (!columns.listed) return;
  CountedText& name = columns.name;
  for (std::size_t j = 0; j < name.length; ++j)
    if (name.chars[j] == ' ') name.chars[j] = '_';
  // A drive root such as C:\ keeps its backslash; at most one is taken off.
  CountedText& path = columns.path;
  if (path.length >= kShortestTrimmedPath && path.chars[path.length - 1] == '\\') --path.length;
  const CountedText& number = columns.number;
  auto path_filler = static_cast<std::uint8_t>(LongestPath - path.length + kColumnGap);
  auto number_filler = static_cast<std::uint8_t>(WidestNumber - number.length);

  CheckFile(DosWriteText(list, ViewOf(path)), "write", kControlFile);
  CheckFile(DosWriteText(list, ViewOf(PadText(path_filler, ' '))), "write", kControlFile);
  CheckFile(DosWriteText(list, ViewOf(PadText(number_filler, ' '))), "write", kControlFile);
  CheckFile(DosWriteText(list, ViewOf(number)), "write", kControlFile);
  // The gap, the name and the line end go out in one write, put together on the
  // stack: while the 200 records are held the heap has no room to spare.
  char tail[kColumnGap + sizeof name.chars + 2];
  std::memcpy(tail, "   ", kColumnGap);
  std::memcpy(tail + kColumnGap, name.chars.data(), name.length);
  std::memcpy(tail + kColumnGap + name.length, "\r\n", 2);
  CheckFile(DosWriteText(list, std::string_view(tail, kColumnGap + name.length + 2)), "write",
            kControlFile);
}

}  // namespace

void MeasureFileAreas() {
  LongestPath = 1;
  WidestNumber = 1;
  for (std::size_t index = 0; index < R::Count; ++index) Measure(index);
}

void WriteFileAreaLines(DosFile& list) {
  for (std::size_t index = 0; index < R::Count; ++index) WriteLine(list, index);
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
  MeasureFileAreas();
  // "Writting" is the status line's own spelling, kept on purpose: do not correct it.
  ShowStatus(Joined({"Writting : ", kControlFile}));
  DosFile list;
  CheckFile(DosCreate(list, kControlFile), "create", kControlFile);
  WriteFileAreaLines(list);
  ReleaseFileAreas();
  CheckFile(DosClose(list), "replace", kControlFile);
}

}  // namespace

void ListFileAreas() {
  ShowStatus(Joined({"Reading : ", kFileAreaFile}));
  ReadRecordFile({.name = kFileAreaFile,
                  .record_size = R::Size,
                  .record_count = R::Count,
                  .store = HoldFileArea,
                  .buffers = RecordBuffers::kKeptByStore,
                  .before_close = WriteControlFile});
}

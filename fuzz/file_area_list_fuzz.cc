// SPDX-License-Identifier: MIT
// The file area list on arbitrary contents of FileCFG.Dat, of any length, read by
// the converter's own reader and held as the list holds them, 200 records in
// buffers of their own: each record is delivered as the input's bytes followed by
// zeros; the lines written are exactly those that the layout gives (one for each
// record whose name has at least 3 characters, in record order, each ended by CR
// LF, nothing after the last), no record is read outside its 234 bytes, and
// LegacyConfig is not touched. The list goes to a file in memory through the
// program's own text writes.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "host/dos_file.h"
#include "rules/file_area_list.h"
#include "run/buffers.h"
#include "run/file_area_step.h"
#include "run/record_reader.h"
#include "run/work_buffers.h"

namespace {

namespace R = FileAreaRecord;

int list_in_memory = -1;

std::string ContentOf(int handle) {
  std::string content;
  char buffer[8192];
  for (off_t at = 0;;) {
    ssize_t count = pread(handle, buffer, sizeof buffer, at);
    if (count <= 0) break;
    content.append(buffer, static_cast<std::size_t>(count));
    at += count;
  }
  return content;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  LegacyConfig = ObtainBuffer(kLegacyRecordSize);
  list_in_memory = memfd_create("Varnolek.Ctl", MFD_CLOEXEC);
  if (list_in_memory < 0) Fail("no file in memory for the list");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  LayCanary(LegacyConfigBytes(), 0, 0);
  DosFile source = FileOfInput(data, size);
  ReadRecords(source, "fuzz input", R::Size, R::Count, HoldFileArea, RecordBuffers::kKeptByStore);
  std::vector<std::vector<std::uint8_t>> records;
  for (std::size_t index = 0; index < R::Count; ++index) {
    CheckRecordAsRead(index + 1, std::span<const std::uint8_t>(FileAreaRecords[index], R::Size));
    records.emplace_back(FileAreaRecords[index], FileAreaRecords[index] + R::Size);
  }

  if (ftruncate(list_in_memory, 0) != 0 || lseek(list_in_memory, 0, SEEK_SET) != 0)
    Fail("cannot empty the list in memory");
  DosFile list;
  list.handle = dup(list_in_memory);
  WriteFileAreaLines(list, MeasureFileAreas());
  if (DosError error = DosClose(list)) Fail("closing the list failed with %d", error);
  ReleaseFileAreas();

  CheckCanary(LegacyConfigBytes(), 0, 0, "ListFileAreas");
  CheckControlFile(ContentOf(list_in_memory), records);
  return 0;
}

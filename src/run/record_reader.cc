// SPDX-License-Identifier: MIT
#include "run/record_reader.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "run/buffers.h"
#include "run/failure_rule.h"

namespace {

// Outside the heap, which holds only the run's own buffers.
std::uint8_t read_ahead[kReadAheadSize];
std::size_t ahead_taken = 0;  // bytes of read_ahead already given to records
std::size_t ahead_held = 0;   // bytes of read_ahead filled by the last read

// Fills `record` from the file, reading the next stretch ahead when the buffer is
// used up. `wanted` counts the bytes of the file that the records still to come
// need and that no read has asked for yet; no read goes beyond them. The buffer is
// zeroed before each read, so what the file does not deliver reads as zeros.
void TakeRecord(DosFile& file, std::string_view name, std::span<std::uint8_t> record,
                std::size_t& wanted, CallSite where) {
  while (!record.empty()) {
    if (ahead_taken == ahead_held) {
      ahead_held = std::min(sizeof read_ahead, wanted);
      ahead_taken = 0;
      wanted -= ahead_held;
      std::memset(read_ahead, 0, ahead_held);
      CheckFile(DosRead(file, std::span(read_ahead, ahead_held)), "read", name, where);
    }
    std::size_t part = std::min(record.size(), ahead_held - ahead_taken);
    std::memcpy(record.data(), read_ahead + ahead_taken, part);
    ahead_taken += part;
    record = record.subspan(part);
  }
}

}  // namespace

void ReadRecords(DosFile& file, std::string_view name, std::size_t size, std::size_t count,
                 StoreRecord store, RecordBuffers buffers, CallSite where) {
  ahead_taken = ahead_held = 0;
  std::size_t wanted = size * count;
  for (std::size_t number = 1; number <= count; ++number) {
    std::uint8_t* record = ObtainBuffer(size, where);
    TakeRecord(file, name, std::span(record, size), wanted, where);
    store(number, record);
    if (buffers == RecordBuffers::kReleasedAfterStore) ReleaseBuffer(record);
  }
}

void ReadRecordFile(const RecordFileRead& read, CallSite where) {
  DosFile file;
  CheckFile(DosOpen(file, read.name), "open", read.name, where);
  ReadRecords(file, read.name, read.record_size, read.record_count, read.store, read.buffers,
              where);
  if (read.before_close != nullptr) read.before_close();
  CheckFile(DosClose(file), "close", read.name, where);
}

// SPDX-License-Identifier: MIT
// The reader of record files: a file of a fixed number of records of one size, one
// after the other from its start, read record by record into a buffer of its own
// for each.
//
// Each record gets a fresh buffer of the record's size through ObtainBuffer, filled
// with zeros and then with the record's bytes, so a record that the end of the file
// cuts short, or one the file does not hold at all, reads as its bytes followed by
// zeros. The file is read ahead through a small buffer of the reader's own, so a
// file takes a read or two rather than one per record; no read asks for bytes after
// the last record wanted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/dos_file.h"
#include "run/call_site.h"

// The bytes read ahead of the records at most, in one read: the 200 message areas
// whole, the 200 file areas in two reads.
inline constexpr std::size_t kReadAheadSize = 32 * 1024;

// Takes record `number` (from 1), whose `record` buffer holds the record's bytes.
using StoreRecord = void (*)(std::size_t number, std::uint8_t* record);

// What becomes of a record's buffer once it is stored.
enum class RecordBuffers {
  kReleasedAfterStore,  // released at once; nothing of a record survives into the next
  kKeptByStore,         // kept by the store, which releases it later
};

struct RecordFileRead {
  std::string_view name;  // in the current directory, opened for reading and writing
  std::size_t record_size;
  std::size_t record_count;  // records 1 to this are read, whatever the file's length
  StoreRecord store;
  RecordBuffers buffers = RecordBuffers::kReleasedAfterStore;
  // Runs after the last record is stored, while the file is still open.
  void (*before_close)() = nullptr;
};

// Opens `read.name`, stores its records in order, runs `before_close` and closes
// the file. The open, each buffer request, each read and the close are checked by
// the failure rule, each located at `where`, the call that names the file.
void ReadRecordFile(const RecordFileRead& read, CallSite where = CallSite::Current());

// Stores records 1 to `count` of `size` bytes from the current position of the open
// `file`, whose name is `name`, as ReadRecordFile does, and leaves the file open.
void ReadRecords(DosFile& file, std::string_view name, std::size_t size, std::size_t count,
                 StoreRecord store, RecordBuffers buffers, CallSite where = CallSite::Current());

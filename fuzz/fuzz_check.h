// SPDX-License-Identifier: MIT
// What the fuzz targets share: a property that fails is a finding, reported on
// standard error with what was expected and what was found, and ended by abort(),
// which libFuzzer records as a crash together with the input that caused it.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "host/dos_file.h"
#include "rules/input_records.h"
#include "run/record_reader.h"
#include "run/work_buffers.h"

[[noreturn]] inline void Fail(const char* format, ...) __attribute__((format(printf, 1, 2)));

[[noreturn]] inline void Fail(const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  std::fputs("property failed: ", stderr);
  std::vfprintf(stderr, format, arguments);
  std::fputc('\n', stderr);
  va_end(arguments);
  std::abort();
}

// Record `number` (from 1) of the fuzz input as a reader gets it: the bytes of the
// input that it covers, and zeros where the input has ended.
inline void CopyRecord(const std::uint8_t* data, std::size_t size, std::size_t number,
                       std::span<std::uint8_t> record) {
  std::memset(record.data(), 0, record.size());
  std::size_t start = record.size() * (number - 1);
  if (start < size) std::memcpy(record.data(), data + start, std::min(size - start, record.size()));
}

// The fuzz input being read, for the stores to compare what the reader gave them.
struct FuzzInput {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
};
inline FuzzInput fuzz_input;

// The fuzz input as an open file at its start, for the program's reader of record
// files to read as it reads a board's file: a file in memory, made once and filled
// again for each input.
inline DosFile FileOfInput(const std::uint8_t* data, std::size_t size) {
  static const int in_memory = memfd_create("input", MFD_CLOEXEC);
  if (in_memory < 0) Fail("no file in memory for the input");
  if (ftruncate(in_memory, 0) != 0) Fail("cannot empty the input file");
  for (std::size_t done = 0; done < size;) {
    ssize_t count = pwrite(in_memory, data + done, size - done, static_cast<off_t>(done));
    if (count <= 0) Fail("cannot write the input file");
    done += static_cast<std::size_t>(count);
  }
  if (lseek(in_memory, 0, SEEK_SET) != 0) Fail("cannot rewind the input file");
  fuzz_input = {data, size};
  DosFile file;
  file.handle = in_memory;
  return file;
}

// A finding when record `number` as the reader delivered it is not the input's
// bytes that it covers followed by zeros.
inline void CheckRecordAsRead(std::size_t number, std::span<const std::uint8_t> record) {
  std::vector<std::uint8_t> expected(record.size());
  CopyRecord(fuzz_input.data, fuzz_input.size, number, expected);
  for (std::size_t i = 0; i < record.size(); ++i)
    if (record[i] != expected[i])
      Fail("record %zu byte %zu as read is 0x%02X; the input gives 0x%02X", number, i, record[i],
           expected[i]);
}

// The canary byte at `offset` of LegacyConfig: it changes with the offset, so a
// write that lands one entry off does not leave the pattern intact by chance.
inline std::uint8_t CanaryAt(std::size_t offset) {
  return static_cast<std::uint8_t>(0xA5 ^ (offset * 37) ^ (offset >> 8));
}

// The whole record in canary bytes, made once.
inline const std::vector<std::uint8_t>& CanaryImage(std::size_t size) {
  static std::vector<std::uint8_t> image;
  if (image.size() != size) {
    image.resize(size);
    for (std::size_t offset = 0; offset < size; ++offset) image[offset] = CanaryAt(offset);
  }
  return image;
}

// Fills `record` with the canary outside [from, to) and with zeros inside, as the
// run's buffer is zero where a converter is about to write.
inline void LayCanary(std::span<std::uint8_t> record, std::size_t from, std::size_t to) {
  std::memcpy(record.data(), CanaryImage(record.size()).data(), record.size());
  std::memset(record.data() + from, 0, to - from);
}

// A finding when anything outside [from, to) of `record` changed.
inline void CheckCanary(std::span<const std::uint8_t> record, std::size_t from, std::size_t to,
                        const char* converter) {
  const std::uint8_t* canary = CanaryImage(record.size()).data();
  if (std::memcmp(record.data(), canary, from) == 0 &&
      std::memcmp(record.data() + to, canary + to, record.size() - to) == 0)
    return;
  for (std::size_t offset = 0; offset < record.size(); ++offset) {
    if (offset >= from && offset < to) continue;
    if (record[offset] != canary[offset])
      Fail(
          "%s wrote LegacyConfig offset %zu, outside its region %zu .. %zu: 0x%02X where 0x%02X "
          "stood",
          converter, offset, from, to - 1, record[offset], canary[offset]);
  }
}

// Bytes `first` .. `last` of a record, which the conversion never reads.
struct Stretch {
  std::size_t first;
  std::size_t last;
};

// A table of LegacyConfig filled from an input file of fixed-size records, as a
// fuzz target reads it: the file's records, the store of the conversion, the
// table's bytes [from, to), and the bytes of a record that must change nothing.
struct TableRead {
  std::size_t record_size;
  std::size_t record_count;
  void (*store)(std::size_t number, std::uint8_t* record);
  std::size_t from;
  std::size_t to;
  std::size_t entry_size;
  std::span<const Stretch> never_read;
  const char* converter;
};

// The table being read, and whether its never-read bytes are changed before each
// record is stored, for the store that the reader calls.
inline const TableRead* table_read = nullptr;
inline bool flip_never_read = false;

inline void StoreCheckedRecord(std::size_t number, std::uint8_t* record) {
  CheckRecordAsRead(number, std::span<const std::uint8_t>(record, table_read->record_size));
  if (flip_never_read)
    for (const Stretch& unread : table_read->never_read)
      for (std::size_t i = unread.first; i <= unread.last; ++i)
        record[i] = static_cast<std::uint8_t>(~record[i]);
  table_read->store(number, record);
}

// Reads the fuzz input through the program's reader of record files, each record
// in a block of its own size (so a read past its end is caught) and checked as
// delivered, and stores it; a finding when anything outside the table changed.
inline void StoreTable(const TableRead& read, const std::uint8_t* data, std::size_t size,
                       bool flip = false) {
  LayCanary(LegacyConfigBytes(), read.from, read.to);
  table_read = &read;
  flip_never_read = flip;
  DosFile input = FileOfInput(data, size);
  ReadRecords(input, "fuzz input", read.record_size, read.record_count, StoreCheckedRecord,
              RecordBuffers::kReleasedAfterStore);
  CheckCanary(LegacyConfigBytes(), read.from, read.to, read.converter);
}

// A finding when the table stored from the input with every never-read byte
// changed differs from the table as it stands, stored from the input as it is.
inline void CheckNeverReadChangeNothing(const TableRead& read, const std::uint8_t* data,
                                        std::size_t size) {
  std::span<const std::uint8_t> legacy = LegacyConfigBytes();
  std::vector<std::uint8_t> table(legacy.begin() + read.from, legacy.begin() + read.to);
  StoreTable(read, data, size, true);
  for (std::size_t i = 0; i < table.size(); ++i)
    if (legacy[read.from + i] != table[i])
      Fail(
          "a never-read byte of a record changed legacy offset %zu (entry %zu): 0x%02X, then "
          "0x%02X",
          read.from + i, i / read.entry_size + 1, table[i], legacy[read.from + i]);
}

// A finding when the CountedText field of capacity `capacity` at `offset` of
// `record` holds a length byte above `most` or a byte other than 0 after its stored
// characters.
inline void CheckStoredText(std::span<const std::uint8_t> record, std::size_t offset,
                            std::size_t capacity, std::size_t most, const char* field) {
  std::size_t length = record[offset];
  if (length > most) Fail("%s at %zu: length byte %zu above %zu", field, offset, length, most);
  for (std::size_t i = length; i < capacity; ++i)
    if (record[offset + 1 + i] != 0)
      Fail("%s at %zu: byte %zu after its %zu characters is 0x%02X, not 0", field, offset,
           offset + 1 + i, length, record[offset + 1 + i]);
}

// Varnolek.Ctl as it must be for the 200 file area records `records` (each
// FileAreaRecord::Size bytes, zeros where the file held none): a line for each
// record whose name has at least 3 characters and for no other, in record order,
// each "path, spaces, number, three spaces, name" ended by CR LF, and nothing after
// the last line end. Made here from the layout alone, not by the program's code.
inline std::string ExpectedControlFile(const std::vector<std::vector<std::uint8_t>>& records) {
  namespace R = FileAreaRecord;
  auto text_at = [](const std::vector<std::uint8_t>& record, std::size_t offset) {
    std::size_t length = record[offset] < R::TextCapacity ? record[offset] : R::TextCapacity;
    return std::string(reinterpret_cast<const char*>(&record[offset + 1]), length);
  };
  auto number_of = [](const std::vector<std::uint8_t>& record) {
    return std::to_string(record[R::ListedNumber] | record[R::ListedNumber + 1] << 8);
  };
  std::size_t longest_path = 1;
  std::size_t widest_number = 1;
  for (const auto& record : records) {
    longest_path = std::max(longest_path, text_at(record, R::Path).size());
    widest_number = std::max(widest_number, number_of(record).size());
  }
  std::string list;
  for (const auto& record : records) {
    std::string name = text_at(record, R::Name);
    if (name.size() < 3) continue;
    for (char& ch : name)
      if (ch == ' ') ch = '_';
    std::string path = text_at(record, R::Path);
    if (path.size() > 3 && path.back() == '\\') path.pop_back();
    std::string number = number_of(record);
    list += path + std::string(longest_path - path.size() + 3, ' ') +
            std::string(widest_number - number.size(), ' ') + number + "   " + name + "\r\n";
  }
  return list;
}

// A finding when `list` is not the control file that `records` give; names the
// line and the offset of the first difference.
inline void CheckControlFile(const std::string& list,
                             const std::vector<std::vector<std::uint8_t>>& records) {
  std::string expected = ExpectedControlFile(records);
  if (list == expected) return;
  std::size_t at = 0;
  while (at < list.size() && at < expected.size() && list[at] == expected[at]) ++at;
  std::size_t line = 1;
  for (std::size_t i = 0; i < at && i < expected.size(); ++i) line += expected[i] == '\n';
  Fail(
      "Varnolek.Ctl differs at offset %zu (line %zu): %zu bytes where %zu belong; found 0x%02X, "
      "expected 0x%02X",
      at, line, list.size(), expected.size(), at < list.size() ? list[at] & 0xFF : -1,
      at < expected.size() ? expected[at] & 0xFF : -1);
}

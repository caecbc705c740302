// SPDX-License-Identifier: MIT
// The reader of record files over files of every kind of length: each record
// arrives in order as the file's bytes followed by zeros, nothing after the last
// record asked for is read, and the file takes a read per read-ahead buffer's
// worth of records rather than one per record.
#include "run/record_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "harness/inside_dir.h"
#include "harness/scratch_dir.h"
#include "host/dos_file.h"
#include "run/buffers.h"

namespace {

struct ReadCase {
  const char* name;
  std::size_t record_size;
  std::size_t record_count;
  std::size_t file_length;
};

const ReadCase kReadCases[] = {
    {"EmptyFile", 148, 200, 0},
    {"CutInsideTheFourthRecord", 148, 200, 3 * 148 + 10},
    {"EveryRecordWhole", 234, 200, 46800},
    {"BytesAfterTheLastRecord", 19, 30, 570 + 100},
    {"ShortFileOfManyReads", 234, 200, 140 * 234 + 1},
    {"RecordsLargerThanTheReadAhead", 40000, 2, 70000},
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// The file's byte at `offset`: it changes with the offset, so a record taken from
// the wrong place does not match by chance.
std::uint8_t ByteAt(std::size_t offset) {
  return static_cast<std::uint8_t>(offset * 7 + offset / 251);
}

std::vector<std::uint8_t> FileOf(std::size_t length) {
  std::vector<std::uint8_t> bytes(length);
  for (std::size_t i = 0; i < length; ++i) bytes[i] = ByteAt(i);
  return bytes;
}

// What the stores were handed, in order.
struct Stored {
  std::size_t number;
  std::vector<std::uint8_t> bytes;
  std::uint8_t* buffer;
};
std::vector<Stored> stored;
std::size_t stored_size = 0;

void StoreCopy(std::size_t number, std::uint8_t* record) {
  stored.push_back({number, std::vector<std::uint8_t>(record, record + stored_size), record});
}

// The read system calls this process has made so far.
long ReadCalls() {
  std::ifstream io("/proc/self/io");
  std::string key;
  long value = 0;
  while (io >> key >> value)
    if (key == "syscr:") return value;
  return -1;
}

class RecordReader : public testing::TestWithParam<ReadCase> {
 protected:
  void SetUp() override {
    stored.clear();
    stored_size = GetParam().record_size;
  }
  void TearDown() override {
    for (Stored& s : stored)
      if (s.buffer != nullptr) ReleaseBuffer(s.buffer);
    stored.clear();
  }
};

TEST_P(RecordReader, HandsOnEachRecordAsTheFileHoldsItThenZeros) {
  const ReadCase& c = GetParam();
  ScratchDir dir;
  dir.Write("Records.Dat", FileOf(c.file_length));
  InsideDir inside(dir.path());
  DosFile file;
  ASSERT_EQ(DosOpen(file, "Records.Dat"), kDosOk);
  if (ReadCalls() < 0) GTEST_SKIP() << "no read count in /proc/self/io";

  long reads_before = ReadCalls();
  long measuring = ReadCalls() - reads_before;  // the reads of /proc/self/io itself
  reads_before = ReadCalls();
  ReadRecords(file, "Records.Dat", c.record_size, c.record_count, StoreCopy,
              RecordBuffers::kKeptByStore);
  long reads = ReadCalls() - reads_before - measuring;
  off_t position = lseek(file.handle, 0, SEEK_CUR);
  ASSERT_EQ(DosClose(file), kDosOk);

  ASSERT_EQ(stored.size(), c.record_count);
  std::vector<std::uint8_t> whole = FileOf(c.file_length);
  for (std::size_t i = 0; i < stored.size(); ++i) {
    SCOPED_TRACE("record " + std::to_string(i + 1));
    EXPECT_EQ(stored[i].number, i + 1);
    std::vector<std::uint8_t> expected(c.record_size, 0);
    std::size_t start = i * c.record_size;
    for (std::size_t j = 0; j < c.record_size && start + j < whole.size(); ++j)
      expected[j] = whole[start + j];
    ASSERT_EQ(stored[i].bytes, expected);
  }
  // The kept buffers are the records' own, one each.
  for (std::size_t i = 1; i < stored.size(); ++i) EXPECT_NE(stored[i].buffer, stored[0].buffer);

  std::size_t wanted = c.record_size * c.record_count;
  EXPECT_EQ(position, static_cast<off_t>(std::min(wanted, c.file_length)))
      << "read beyond the last record asked for";
  // One read per read-ahead buffer's worth, and one more that finds the end of the
  // file when it comes early.
  long most = static_cast<long>((wanted + kReadAheadSize - 1) / kReadAheadSize) +
              (c.file_length < wanted ? 1 : 0);
  EXPECT_GE(reads, 1);
  EXPECT_LE(reads, most);
}

INSTANTIATE_TEST_SUITE_P(RecordReader, RecordReader, testing::ValuesIn(kReadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The store that does not keep its buffer: each is gone once the next is obtained,
// so nothing of a record survives into the next.
std::vector<std::uint8_t> first_bytes;
std::size_t stores_before_close = 0;
bool file_open_before_close = false;

void StoreFirstByte(std::size_t, std::uint8_t* record) { first_bytes.push_back(record[0]); }

bool RecordsFileIsOpen() {
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ignored;
    if (std::filesystem::read_symlink(fd.path(), ignored).filename() == "Records.Dat") return true;
  }
  return false;
}

void NoteBeforeClose() {
  stores_before_close = first_bytes.size();
  file_open_before_close = RecordsFileIsOpen();
}

TEST(RecordFile, StoresEveryRecordThenRunsItsLastStepWhileTheFileIsStillOpen) {
  ScratchDir dir;
  dir.Write("Records.Dat", FileOf(5 * 19));
  InsideDir inside(dir.path());
  first_bytes.clear();

  ReadRecordFile({.name = "Records.Dat",
                  .record_size = 19,
                  .record_count = 30,
                  .store = StoreFirstByte,
                  .before_close = NoteBeforeClose});

  ASSERT_EQ(first_bytes.size(), 30u);
  for (std::size_t i = 0; i < 30; ++i)
    EXPECT_EQ(first_bytes[i], i < 5 ? ByteAt(19 * i) : 0) << "record " << i + 1;
  EXPECT_EQ(stores_before_close, 30u);
  EXPECT_TRUE(file_open_before_close);
  EXPECT_FALSE(RecordsFileIsOpen());
}

}  // namespace

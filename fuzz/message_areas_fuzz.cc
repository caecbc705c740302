// The message area conversion on arbitrary contents of MsgCFG.Dat, of any length,
// read record by record by the converter's own reader, which must deliver each
// record as the input's bytes followed by zeros: the 200 entries are stored and
// nothing outside the message area table is touched; every entry name keeps to 16
// characters with zeros after them; and the bytes of a record that are never read
// (45 .. 111, the third group at 124 .. 129, and 136 .. 147) change nothing.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "convert/legacy_layout.h"
#include "convert/message_areas.h"
#include "convert/work_buffers.h"
#include "fuzz_check.h"
#include "runtime/buffers.h"
#include "runtime/record_reader.h"

namespace {

namespace R = MessageAreaRecord;

constexpr std::size_t kTableEnd =
    kMessageAreaTableOffset + kMessageAreaEntryCount * kMessageAreaEntrySize;

struct Stretch {
  std::size_t first;
  std::size_t last;
};

constexpr Stretch kNeverRead[] = {{45, 111}, {124, 129}, {136, 147}};

bool flip_unread = false;

// Record `number` as the reader delivered it, checked against the input; with
// `flip_unread`, every byte that must not matter is changed before it is stored.
void StoreRead(std::size_t number, std::uint8_t* record) {
  CheckRecordAsRead(number, std::span<const std::uint8_t>(record, R::Size));
  if (flip_unread)
    for (const Stretch& unread : kNeverRead)
      for (std::size_t i = unread.first; i <= unread.last; ++i)
        record[i] = static_cast<std::uint8_t>(~record[i]);
  StoreMessageArea(number, std::span<const std::uint8_t, R::Size>(record, R::Size));
}

void StoreTable(const std::uint8_t* data, std::size_t size, bool flip) {
  LayCanary(LegacyConfigBytes(), kMessageAreaTableOffset, kTableEnd);
  flip_unread = flip;
  // Each record in a block of its own size, so a read past its end is caught.
  DosFile input = FileOfInput(data, size);
  ReadRecords(input, R::Size, R::Count, StoreRead, RecordBuffers::kReleasedAfterStore);
  CheckCanary(LegacyConfigBytes(), kMessageAreaTableOffset, kTableEnd, "StoreMessageArea");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  LegacyConfig = ObtainBuffer(kLegacyRecordSize);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StoreTable(data, size, false);
  std::span<const std::uint8_t> legacy = LegacyConfigBytes();
  for (std::size_t number = 1; number <= R::Count; ++number)
    CheckStoredText(legacy, MessageAreaEntryOffset(number) + LegacyMessageAreaEntry::Name,
                    LegacyMessageAreaEntry::NameCapacity, LegacyMessageAreaEntry::NameCapacity,
                    "entry Name");

  std::vector<std::uint8_t> table(legacy.begin() + kMessageAreaTableOffset, legacy.end());
  StoreTable(data, size, true);
  for (std::size_t i = 0; i < table.size(); ++i)
    if (legacy[kMessageAreaTableOffset + i] != table[i])
      Fail(
          "a never-read byte of a record changed legacy offset %zu (entry %zu): 0x%02X, then "
          "0x%02X",
          kMessageAreaTableOffset + i, i / kMessageAreaEntrySize + 1, table[i],
          legacy[kMessageAreaTableOffset + i]);
  return 0;
}

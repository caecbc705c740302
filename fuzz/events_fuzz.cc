// The event conversion on arbitrary contents of EventCFG.Dat, of any length, read
// record by record by the converter's own reader, which must deliver each record as
// the input's bytes followed by zeros: the 30 entries are stored and nothing
// outside the event table is touched; every start time is a 5-character text and
// every date text keeps to 8 characters with zeros after them; and the bytes of a
// record that are never read (12 .. 18) change nothing.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "convert/events.h"
#include "convert/legacy_layout.h"
#include "convert/work_buffers.h"
#include "fuzz_check.h"
#include "runtime/buffers.h"
#include "runtime/record_reader.h"

namespace {

namespace R = EventRecord;
namespace E = LegacyEventEntry;

constexpr std::size_t kTableEnd = kEventTableOffset + kEventEntryCount * kEventEntrySize;
constexpr std::size_t kFirstUnread = 12;

bool flip_unread = false;

// Record `number` as the reader delivered it, checked against the input; with
// `flip_unread`, every byte that must not matter is changed before it is stored.
void StoreRead(std::size_t number, std::uint8_t* record) {
  CheckRecordAsRead(number, std::span<const std::uint8_t>(record, R::Size));
  if (flip_unread)
    for (std::size_t i = kFirstUnread; i < R::Size; ++i)
      record[i] = static_cast<std::uint8_t>(~record[i]);
  StoreEvent(number, std::span<const std::uint8_t, R::Size>(record, R::Size));
}

void StoreTable(const std::uint8_t* data, std::size_t size, bool flip) {
  LayCanary(LegacyConfigBytes(), kEventTableOffset, kTableEnd);
  flip_unread = flip;
  DosFile input = FileOfInput(data, size);
  ReadRecords(input, R::Size, R::Count, StoreRead, RecordBuffers::kReleasedAfterStore);
  CheckCanary(LegacyConfigBytes(), kEventTableOffset, kTableEnd, "StoreEvent");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  LegacyConfig = ObtainBuffer(kLegacyRecordSize);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StoreTable(data, size, false);
  std::span<const std::uint8_t> legacy = LegacyConfigBytes();
  for (std::size_t number = 1; number <= R::Count; ++number) {
    std::size_t entry = EventEntryOffset(number);
    if (legacy[entry + E::StartTimeText] != E::StartTimeCapacity)
      Fail("entry %zu: StartTimeText length %u, not 5", number,
           unsigned{legacy[entry + E::StartTimeText]});
    CheckStoredText(legacy, entry + E::EventDateText, E::EventDateCapacity, E::EventDateCapacity,
                    "entry EventDateText");
  }

  std::vector<std::uint8_t> table(legacy.begin() + kEventTableOffset, legacy.begin() + kTableEnd);
  StoreTable(data, size, true);
  for (std::size_t i = 0; i < table.size(); ++i)
    if (legacy[kEventTableOffset + i] != table[i])
      Fail(
          "a never-read byte of a record changed legacy offset %zu (entry %zu): 0x%02X, then "
          "0x%02X",
          kEventTableOffset + i, i / kEventEntrySize + 1, table[i], legacy[kEventTableOffset + i]);
  return 0;
}

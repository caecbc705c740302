// SPDX-License-Identifier: MIT
// The event conversion on arbitrary contents of EventCFG.Dat, of any length, read
// record by record by the converter's own reader, which must deliver each record as
// the input's bytes followed by zeros: the 30 entries are stored and nothing
// outside the event table is touched; every start time is a 5-character text and
// every date text keeps to 8 characters with zeros after them; and the bytes of a
// record that are never read (12 .. 18) change nothing.
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "rules/events.h"
#include "rules/legacy_layout.h"
#include "run/buffers.h"
#include "run/event_step.h"
#include "run/work_buffers.h"

namespace {

namespace R = EventRecord;
namespace E = LegacyEventEntry;

constexpr Stretch kNeverRead[] = {{12, R::Size - 1}};

constexpr TableRead kTable = {
    .record_size = R::Size,
    .record_count = R::Count,
    .store =
        [](std::size_t number, std::uint8_t* record) {
          StoreEvent(number, std::span<const std::uint8_t, R::Size>(record, R::Size));
        },
    .from = kEventTableOffset,
    .to = kEventTableOffset + kEventEntryCount * kEventEntrySize,
    .entry_size = kEventEntrySize,
    .never_read = kNeverRead,
    .converter = "StoreEvent",
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  LegacyConfig = ObtainBuffer(kLegacyRecordSize);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StoreTable(kTable, data, size);
  std::span<const std::uint8_t> legacy = LegacyConfigBytes();
  for (std::size_t number = 1; number <= R::Count; ++number) {
    std::size_t entry = EventEntryOffset(number);
    if (legacy[entry + E::StartTimeText] != E::StartTimeCapacity)
      Fail("entry %zu: StartTimeText length %u, not 5", number,
           unsigned{legacy[entry + E::StartTimeText]});
    CheckStoredText(legacy, entry + E::EventDateText, E::EventDateCapacity, E::EventDateCapacity,
                    "entry EventDateText");
  }

  CheckNeverReadChangeNothing(kTable, data, size);
  return 0;
}

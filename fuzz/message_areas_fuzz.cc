// SPDX-License-Identifier: MIT
// The message area conversion on arbitrary contents of MsgCFG.Dat, of any length,
// read record by record by the converter's own reader, which must deliver each
// record as the input's bytes followed by zeros: the 200 entries are stored and
// nothing outside the message area table is touched; every entry name keeps to 16
// characters with zeros after them; and the bytes of a record that are never read
// (45 .. 111, the third group at 124 .. 129, and 136 .. 147) change nothing.
#include <cstddef>
#include <cstdint>

#include "fuzz_check.h"
#include "rules/legacy_layout.h"
#include "rules/message_areas.h"
#include "run/buffers.h"
#include "run/message_area_step.h"
#include "run/work_buffers.h"

namespace {

namespace R = MessageAreaRecord;

constexpr Stretch kNeverRead[] = {{45, 111}, {124, 129}, {136, 147}};

constexpr TableRead kTable = {
    .record_size = R::Size,
    .record_count = R::Count,
    .store =
        [](std::size_t number, std::uint8_t* record) {
          StoreMessageArea(number, std::span<const std::uint8_t, R::Size>(record, R::Size));
        },
    .from = kMessageAreaTableOffset,
    .to = kMessageAreaTableOffset + kMessageAreaEntryCount * kMessageAreaEntrySize,
    .entry_size = kMessageAreaEntrySize,
    .never_read = kNeverRead,
    .converter = "StoreMessageArea",
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  LegacyConfig = ObtainBuffer(kLegacyRecordSize);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StoreTable(kTable, data, size);
  std::span<const std::uint8_t> legacy = LegacyConfigBytes();
  for (std::size_t number = 1; number <= R::Count; ++number)
    CheckStoredText(legacy, MessageAreaEntryOffset(number) + LegacyMessageAreaEntry::Name,
                    LegacyMessageAreaEntry::NameCapacity, LegacyMessageAreaEntry::NameCapacity,
                    "entry Name");

  CheckNeverReadChangeNothing(kTable, data, size);
  return 0;
}

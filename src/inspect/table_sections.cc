// SPDX-License-Identifier: MIT
#include "inspect/table_sections.h"

#include <array>
#include <cstddef>
#include <vector>

#include "inspect/entry_fields.h"
#include "rules/events.h"
#include "rules/input_records.h"
#include "rules/legacy_layout.h"

namespace {

// The fields of an entry of a legacy table, and those read from a record of an
// input table whose texts go to that legacy table.
template <const auto& kEntryFields>
std::vector<Field> EntryFields(std::span<const std::uint8_t> entry, std::size_t at) {
  return EntryFieldsOf(kEntryFields, entry, at);
}

template <const auto& kRecordFields, const auto& kEntryFields>
std::vector<Field> RecordFields(std::span<const std::uint8_t> record, std::size_t at) {
  return ReadFieldsOf(kRecordFields, kEntryFields, record, at);
}

namespace E = LegacyEventEntry;
namespace M = LegacyMessageAreaEntry;

}  // namespace

Section EventTableSection(std::span<const std::uint8_t> config) {
  // Besides a table the run left as it started (no EventCFG.Dat), the entry that
  // the conversion makes of a record of zeros, as every record after a board's
  // last event is.
  std::array<std::uint8_t, EventRecord::Size> zero_record{};
  std::array<std::uint8_t, kEventEntrySize> converted_zero{};
  StoreEventEntry(zero_record, converted_zero);
  return TableSection(
      "Event table", config, kEventTableOffset, kEventEntryCount, kEventEntrySize,
      EntryFields<E::kFields>,
      {{EntryFields<E::kFields>(converted_zero, 0), "as a record of zeros converts"}});
}

// A record of zeros converts to an entry of zeros.
Section MessageAreaTableSection(std::span<const std::uint8_t> config) {
  return TableSection("Message area table", config, kMessageAreaTableOffset, kMessageAreaEntryCount,
                      kMessageAreaEntrySize, EntryFields<M::kFields>);
}

Section EventRecordsSection(std::span<const std::uint8_t> events) {
  return TableSection("Records", events, 0, EventRecord::Count, EventRecord::Size,
                      RecordFields<EventRecord::kFields, E::kFields>);
}

Section MessageAreaRecordsSection(std::span<const std::uint8_t> areas) {
  return TableSection("Records", areas, 0, MessageAreaRecord::Count, MessageAreaRecord::Size,
                      RecordFields<MessageAreaRecord::kFields, M::kFields>);
}

Section FileAreaRecordsSection(std::span<const std::uint8_t> areas) {
  return TableSection("Records", areas, 0, FileAreaRecord::Count, FileAreaRecord::Size,
                      [](std::span<const std::uint8_t> record, std::size_t at) {
                        return ReadFieldsOf(FileAreaRecord::kFields, {}, record, at);
                      });
}

#include "inspect/event_view.h"

#include <array>
#include <cstddef>
#include <vector>

#include "convert/events.h"
#include "convert/input_records.h"
#include "convert/legacy_layout.h"
#include "inspect/aligned_rows.h"
#include "inspect/field_text.h"
#include "support/little_endian.h"

namespace {

namespace E = LegacyEventEntry;
namespace R = EventRecord;

constexpr std::size_t kEventByteCount = 3;

std::vector<std::string> EntryCells(std::span<const std::uint8_t> entry) {
  return {std::to_string(GetByte(entry, E::Status)),
          TextField(entry, E::StartTimeText, E::StartTimeCapacity, TextLimit::kCapacity),
          ByteList(entry, E::EventByte1, kEventByteCount),
          TextField(entry, E::EventDateText, E::EventDateCapacity, TextLimit::kCapacity)};
}

std::vector<std::string> RecordCells(std::span<const std::uint8_t> record) {
  return {std::to_string(GetByte(record, R::Status)), TimeOfDayValue(GetLong(record, R::StartTime)),
          ByteList(record, R::EventByte1, kEventByteCount),
          DayNumberValue(GetLong(record, R::EventDate))};
}

}  // namespace

std::string EventTableView(std::span<const std::uint8_t> config) {
  std::vector<TableEntry> entries;
  for (std::size_t number = 1; number <= kEventEntryCount; ++number)
    entries.push_back({number, EventEntryOffset(number),
                       EntryCells(config.subspan(EventEntryOffset(number), kEventEntrySize))});

  // A table the run left as it started (no EventCFG.Dat), and the entry that the
  // conversion makes of a record of zeros, as every record after a board's last
  // event is.
  std::array<std::uint8_t, kEventEntrySize> zero_entry{};
  std::array<std::uint8_t, R::Size> zero_record{};
  std::array<std::uint8_t, kEventEntrySize> converted_zero{};
  StoreEventEntry(zero_record, converted_zero);
  return TableRows({{"Status", true}, {"StartTimeText"}, {"EventByte1..3"}, {"EventDateText"}},
                   entries,
                   {{EntryCells(zero_entry), "all fields zero"},
                    {EntryCells(converted_zero), "as a record of zeros converts"}});
}

std::string EventRecordsView(std::span<const std::uint8_t> events) {
  std::vector<TableEntry> entries;
  for (std::size_t number = 1; number <= R::Count; ++number) {
    std::size_t offset = R::Size * (number - 1);
    entries.push_back({number, offset, RecordCells(events.subspan(offset, R::Size))});
  }
  std::array<std::uint8_t, R::Size> zero_record{};
  return TableRows({{"Status", true}, {"StartTime"}, {"EventByte1..3"}, {"EventDate"}}, entries,
                   {{RecordCells(zero_record), "all fields zero"}});
}

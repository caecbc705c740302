// SPDX-License-Identifier: MIT
#include "rules/events.h"

#include <cstddef>

#include "rules/little_endian.h"
#include "rules/table_store.h"
#include "rules/time_date_text.h"

namespace {

namespace R = EventRecord;
namespace Entry = LegacyEventEntry;

// The legacy layout has no status 2; such an event is written as status 0.
constexpr std::uint8_t kDroppedStatus = 2;

// The three rules named here are the ones StoreEventEntry handles in its own switch; keep the two
// in step when a case is added.
static_assert(DestinationsFit(R::kFields, Entry::kFields,
                              {TableRule::kStatus, TableRule::kTimeAsText,
                               TableRule::kDateAsText}));

}  // namespace

CountedText EventDateText(std::int32_t day_number) {
  return DateToText(TextOf(EventDatePicture), day_number);
}

CountedText EventStartTimeText(std::int32_t time) {
  return TimeToText(TextOf(kLegacyTimePicture), time);
}

// The record's field table drives the loop: each row finds its destination in the entry's table,
// then its rule decides how the value is converted on the way.
void StoreEventEntry(std::span<const std::uint8_t, EventRecord::Size> record,
                     std::span<std::uint8_t, kEventEntrySize> entry) {
  for (const RecordField& field : R::kFields) {
    const EntryField& to = EntryFieldFor(field, Entry::kFields);
    switch (field.rule) {
      case TableRule::kStatus: {
        std::uint8_t status = GetByte(record, field.offset);
        // Only status 2 is replaced; 0, 1 and values from 3 up pass through unchanged.
        PutByte(entry, to.offset, status == kDroppedStatus ? 0 : status);
        break;
      }
      case TableRule::kTimeAsText:
        // StoreText writes the length byte and the characters alone, so any remaining bytes of the
        // field keep what `entry` held before.
        StoreText(entry, to.offset, TextCapacity(to),
                  EventStartTimeText(GetLong(record, field.offset)));
        break;
      case TableRule::kDateAsText:
        StoreText(entry, to.offset, TextCapacity(to), EventDateText(GetLong(record, field.offset)));
        break;
      default:
        StoreSharedRule(field, Entry::kFields, record, entry);
        break;
    }
  }
}

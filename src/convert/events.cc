/*
 * Turns event records into the event table of LegacyConfig, one fixed-size entry per record.
 * ConvertEvents gives the reader a store callback; each record then goes to StoreEvent, which
 * picks the entry by number, and on to StoreEventEntry, which fills it. LegacyConfig must be
 * obtained first, as entries are written straight into it.
 */
#include "convert/events.h"

#include <cstddef>

#include "convert/work_buffers.h"
#include "runtime/record_reader.h"
#include "runtime/write_at.h"
#include "support/little_endian.h"
#include "support/time_date_text.h"

namespace {

namespace R = EventRecord;
namespace E = LegacyEventEntry;

// The legacy layout has no status 2; such an event is written as status 0.
constexpr std::uint8_t kDroppedStatus = 2;

}  // namespace

// Day number -1 means no date: the picture's field letters come out as blanks.
CountedText EventDateText(std::int32_t day_number) {
  return DateToText(TextOf(EventDatePicture), day_number);
}

CountedText EventStartTimeText(std::int32_t time) {
  return TimeToText(TextOf(kLegacyTimePicture), time);
}

void StoreEventEntry(std::span<const std::uint8_t, EventRecord::Size> record,
                     std::span<std::uint8_t, kEventEntrySize> entry) {
  std::uint8_t status = GetByte(record, R::Status);
  // Only 2 is changed: 3 stays 3, while 2 becomes 0.
  PutByte(entry, E::Status, status == kDroppedStatus ? 0 : status);
  StoreText(entry, E::StartTimeText, E::StartTimeCapacity,
            EventStartTimeText(GetLong(record, R::StartTime)));
  PutByte(entry, E::EventByte1, GetByte(record, R::EventByte1));
  PutByte(entry, E::EventByte2, GetByte(record, R::EventByte2));
  PutByte(entry, E::EventByte3, GetByte(record, R::EventByte3));
  StoreText(entry, E::EventDateText, E::EventDateCapacity,
            EventDateText(GetLong(record, R::EventDate)));
}

// Numbers start at 1; one outside 1 .. R::Count would address bytes outside the event table.
void StoreEvent(std::size_t number, std::span<const std::uint8_t, EventRecord::Size> record) {
  StoreEventEntry(record,
                  LegacyConfigBytes().subspan(EventEntryOffset(number)).first<kEventEntrySize>());
}

namespace {

void StoreReadEvent(std::size_t number, std::uint8_t* record) {
  // The pointer carries no length, so the span relies on record_size below being R::Size.
  StoreEvent(number, std::span<const std::uint8_t, R::Size>(record, R::Size));
}

}  // namespace

void ConvertEvents() {
  WriteAt(2, 24, Joined({"Reading : ", kEventFile}));
  ReadRecordFile({.name = kEventFile,
                  .record_size = R::Size,
                  .record_count = R::Count,
                  .store = StoreReadEvent});
}

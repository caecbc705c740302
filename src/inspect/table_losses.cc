// SPDX-License-Identifier: MIT
#include "inspect/table_losses.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "inspect/control_file_losses.h"
#include "inspect/entry_fields.h"
#include "inspect/field_text.h"
#include "inspect/losses.h"
#include "inspect/time_date_losses.h"
#include "rules/counted_text.h"
#include "rules/events.h"
#include "rules/file_area_list.h"
#include "rules/input_records.h"
#include "rules/legacy_layout.h"
#include "rules/little_endian.h"
#include "rules/message_areas.h"
#include "rules/table_fields.h"
#include "rules/table_store.h"

namespace {

// The stretches of a record that a field of its table holds, read or not: a field
// the conversion does not read has a loss of its own.
ReadStretches HeldStretches(std::span<const RecordField> fields) {
  ReadStretches held;
  // A row of kind kNone is left out, so its bytes stay outside `held` and remain for NeverRead to
  // look at. A held field that the conversion does not read is included, or its bytes would count
  // there as well as in DroppedFields.
  for (const RecordField& field : fields)
    if (field.kind != FieldKind::kNone) held.Add(field.offset, field.size);
  return held;
}

// A loss for each field of the table that the conversion does not read, holding a
// byte other than 0: a message area's third group, for which the legacy entry has
// no place.
void DroppedFields(std::span<const RecordField> fields, std::span<const std::uint8_t> record,
                   std::size_t at, std::size_t number, LossList& losses) {
  for (const RecordField& field : fields) {
    // Fields that are read are skipped because the callers compare those with what the conversion
    // makes of them.
    if (field.kind == FieldKind::kNone || IsRead(field)) continue;
    auto bytes = record.subspan(field.offset, field.size);
    // A field of zeros loses nothing, so an unused group adds no line to the report.
    if (AllZero(bytes)) continue;
    // Two offsets are in play: the loss carries the place in the file (`at` plus the field's
    // offset), while FieldValueAt takes the offset within the record.
    losses.Add({"group-dropped", number, at + field.offset, std::string(field.name),
                "dropped: Config.Bbs has no place for it",
                FieldValueAt(field.kind, record, field.offset, field.size, TextCapacity(field),
                             TextLimit::kCapacity)});
  }
}

// Whether every byte that the conversion reads from `record`, by the rules of its
// table, is 0: such a record converts to the entry of a record of zeros, whatever
// the bytes it never reads hold.
bool ReadBytesAllZero(std::span<const RecordField> fields, std::span<const std::uint8_t> record) {
  for (const RecordField& field : fields)
    if (IsRead(field) && !AllZero(record.subspan(field.offset, field.size))) return false;
  return true;
}

// The only fields held but not read are groups, whose loss DroppedFields names.
template <std::size_t N>
constexpr bool OnlyGroupsDropped(const RecordField (&fields)[N]) {
  for (const RecordField& field : fields)
    if (field.kind != FieldKind::kNone && !IsRead(field) && field.kind != FieldKind::kGroup)
      return false;
  return true;
}
// DroppedFields gives each unread field the code "group-dropped". A table that gains an unread
// field of another kind stops the build here, before it could be reported under that code.
static_assert(OnlyGroupsDropped(MessageAreaRecord::kFields) &&
              OnlyGroupsDropped(EventRecord::kFields) &&
              OnlyGroupsDropped(FileAreaRecord::kFields));

}  // namespace

// Runs the conversion's own store routine on each record and compares the entry it makes with the
// record, so the rules for cutting a text are not repeated here. `bytes` must cover all R::Count
// records, since subspan and first do not check their bounds.
void MessageAreaLosses(std::span<const std::uint8_t> bytes, LossList& losses) {
  namespace R = MessageAreaRecord;
  constexpr const RecordField& name = FieldNamed(R::kFields, "Name");
  const EntryField& kept_name = EntryFieldFor(name, LegacyMessageAreaEntry::kFields);
  constexpr std::size_t capacity = TextCapacity(name);
  const std::size_t kept_capacity = TextCapacity(kept_name);
  ReadStretches held = HeldStretches(R::kFields);

  // Numbers start at 1 as in the listing, so record 3 begins at 2 * R::Size; `at` is also the
  // offset in the file, because `bytes` starts where the file does.
  for (std::size_t number = 1; number <= R::Count; ++number) {
    std::size_t at = R::Size * (number - 1);
    auto record = bytes.subspan(at).first<R::Size>();
    // A fresh entry of zeros for each record, so that nothing stored from the record before can
    // show up in `kept`.
    std::array<std::uint8_t, kMessageAreaEntrySize> entry{};
    StoreMessageAreaEntry(record, entry);
    FieldValue kept = TextAt(entry, kept_name.offset, kept_capacity, TextLimit::kCapacity);
    std::uint8_t length = GetByte(record, name.offset);
    // The larger limit is tested first, so a record gets one of the two losses, not both. If the
    // field held 30 characters and the entry 20, a length byte of 35 would give
    // "text-over-capacity", 25 would give "text-cut", and 20 would give neither, as it just fits.
    if (length > capacity)
      losses.Add({"text-over-capacity", number, at + name.offset, std::string(name.name),
                  "length byte above the field's capacity of " + std::to_string(capacity),
                  TextAt(record, name.offset, capacity, TextLimit::kCapacity),
                  std::string(kept_name.name), kept, capacity});
    else if (length > kept_capacity)
      losses.Add({"text-cut", number, at + name.offset, std::string(name.name),
                  "cut to " + std::to_string(kept_capacity) + " characters",
                  TextAt(record, name.offset, capacity, TextLimit::kRead),
                  std::string(kept_name.name), kept, static_cast<std::int64_t>(kept_capacity)});
    DroppedFields(R::kFields, record, at, number, losses);
    losses.NeverRead(record, at, number, held);
  }
}

// Works as MessageAreaLosses does, by storing each record and looking at the entry, but for three
// values: the status byte is compared directly, while the start time and the date are numbers in
// the record and texts in the entry, so TimeChange and DateChange judge each pair. `bytes` must
// again cover every record.
void EventLosses(std::span<const std::uint8_t> bytes, LossList& losses) {
  namespace R = EventRecord;
  namespace E = LegacyEventEntry;
  constexpr const RecordField& status = FieldNamed(R::kFields, "Status");
  constexpr const RecordField& start = FieldNamed(R::kFields, "StartTime");
  constexpr const RecordField& date = FieldNamed(R::kFields, "EventDate");
  const EntryField& kept_status = EntryFieldFor(status, E::kFields);
  const EntryField& kept_start = EntryFieldFor(start, E::kFields);
  const EntryField& kept_date = EntryFieldFor(date, E::kFields);
  ReadStretches held = HeldStretches(R::kFields);

  for (std::size_t number = 1; number <= R::Count; ++number) {
    std::size_t at = R::Size * (number - 1);
    auto record = bytes.subspan(at).first<R::Size>();
    std::array<std::uint8_t, kEventEntrySize> entry{};
    StoreEventEntry(record, entry);
    // Comparing the stored byte with the record's finds whatever the store routine changed,
    // without a list of the valid statuses here.
    if (GetByte(entry, kept_status.offset) != GetByte(record, status.offset))
      losses.Add({"status-mapped", number, at + status.offset, std::string(status.name),
                  "Config.Bbs has no such status", NumberValue(GetByte(record, status.offset)),
                  std::string(kept_status.name), NumberValue(GetByte(entry, kept_status.offset))});
    // No value means that the text stands for the time as it is. The nullopt in the loss fills the
    // place where the text losses give a capacity, which a time does not have.
    if (auto change = TimeChange(GetLong(record, start.offset),
                                 ReadText(entry, kept_start.offset, TextCapacity(kept_start))))
      losses.Add({change->code, number, at + start.offset, std::string(start.name), change->what,
                  TimeOfDayAt(record, start.offset), std::string(kept_start.name),
                  TextAt(entry, kept_start.offset, TextCapacity(kept_start), TextLimit::kCapacity),
                  std::nullopt, change->reads_as});
    // A record of zeros is an empty entry, not an event dated 1 January 1600.
    bool empty = ReadBytesAllZero(R::kFields, record);
    // Only a record whose read bytes are all 0 skips the date check. One with a start time but day
    // number 0 still goes to DateChange, and stray bytes in places never read do not make a record
    // count as an event.
    if (auto change = empty
                          ? std::nullopt
                          : DateChange(GetLong(record, date.offset),
                                       ReadText(entry, kept_date.offset, TextCapacity(kept_date))))
      losses.Add({change->code, number, at + date.offset, std::string(date.name), change->what,
                  DayNumberAt(record, date.offset), std::string(kept_date.name),
                  TextAt(entry, kept_date.offset, TextCapacity(kept_date), TextLimit::kCapacity),
                  std::nullopt, change->reads_as});
    DroppedFields(R::kFields, record, at, number, losses);
    losses.NeverRead(record, at, number, held);
  }
}

// No entry is stored here: a file area goes to a list, so the first question for each record is
// whether it is listed at all, and its texts are checked only if it is.
void FileAreaLosses(std::span<const std::uint8_t> bytes, LossList& losses) {
  namespace R = FileAreaRecord;
  constexpr const RecordField& name = FieldNamed(R::kFields, "Name");
  ReadStretches held = HeldStretches(R::kFields);

  for (std::size_t number = 1; number <= R::Count; ++number) {
    std::size_t at = R::Size * (number - 1);
    auto record = bytes.subspan(at).first<R::Size>();
    bool listed = IsListedFileArea(record);
    // An unlisted area that holds something is reported once, as a whole, under its name; one that
    // holds nothing is passed over in silence.
    if (!listed && AreaHoldsSomething(record))
      losses.Add({"area-not-listed", number, at + name.offset, std::string(name.name),
                  "the area is not listed in " + std::string(name.to),
                  TextAt(record, name.offset, TextCapacity(name), TextLimit::kRead)});
    // No IsRead test is needed, since the static_assert above lets only groups go unread. A length
    // byte equal to the capacity is not a loss.
    for (const RecordField& text : R::kFields)
      if (listed && text.kind == FieldKind::kText &&
          GetByte(record, text.offset) > TextCapacity(text))
        losses.Add(
            {"text-over-capacity", number, at + text.offset, std::string(text.name),
             "length byte above the field's capacity of " + std::to_string(TextCapacity(text)),
             TextAt(record, text.offset, TextCapacity(text), TextLimit::kCapacity),
             std::string(text.to),
             CountedTextValue(ReadText(record, text.offset, TextCapacity(text))),
             static_cast<std::int64_t>(TextCapacity(text))});
    // These three calls are made for every record, listed or not.
    ControlFileLosses(record, at, number, losses);
    DroppedFields(R::kFields, record, at, number, losses);
    losses.NeverRead(record, at, number, held);
  }
}

/*
 * Turns the raw bytes of the event table and of the event records into sections with one entry per
 * fixed-size slot, and those into text. Each view builds its section first, then hands only the
 * entries to EntriesView, along with the fields of sample empty entries and a label for each.
 */
#include "inspect/event_view.h"

#include <array>
#include <cstddef>
#include <vector>

#include "convert/events.h"
#include "convert/input_records.h"
#include "convert/legacy_layout.h"
#include "inspect/entry_fields.h"

namespace {

namespace E = LegacyEventEntry;
namespace R = EventRecord;

std::vector<Field> EntryFields(std::span<const std::uint8_t> entry, std::size_t at) {
  return EntryFieldsOf(E::kFields, entry, at);
}

std::vector<Field> RecordFields(std::span<const std::uint8_t> record, std::size_t at) {
  return ReadFieldsOf(R::kFields, E::kFields, record, at);
}

}  // namespace

Section EventTableSection(std::span<const std::uint8_t> config) {
  return {"Event table",
          kEventTableOffset,
          kEventEntryCount * kEventEntrySize,
          true,
          {},
          EntriesOf(config, kEventTableOffset, kEventEntryCount, kEventEntrySize, EntryFields)};
}

std::string EventTableView(std::span<const std::uint8_t> config) {
  // A table the run left as it started (no EventCFG.Dat), and the entry that the
  // conversion makes of a record of zeros, as every record after a board's last
  // event is.
  std::array<std::uint8_t, kEventEntrySize> zero_entry{};
  // The empty braces matter: they set every byte to 0, which a plain local array would not have.
  std::array<std::uint8_t, R::Size> zero_record{};
  std::array<std::uint8_t, kEventEntrySize> converted_zero{};
  // Must run before converted_zero is turned into fields below. Using the conversion itself keeps
  // the sample in step with it, with no second list of default values to maintain.
  StoreEventEntry(zero_record, converted_zero);
  return EntriesView(EventTableSection(config).entries,
                     {{EntryFields(zero_entry, 0), "all fields zero"},
                      {EntryFields(converted_zero, 0), "as a record of zeros converts"}});
}

Section EventRecordsSection(std::span<const std::uint8_t> events) {
  return {"Records", 0,  R::Count * R::Size,
          true,      {}, EntriesOf(events, 0, R::Count, R::Size, RecordFields)};
}

std::string EventRecordsView(std::span<const std::uint8_t> events) {
  // One sample is enough here, as these are records before conversion.
  std::array<std::uint8_t, R::Size> zero_record{};
  return EntriesView(EventRecordsSection(events).entries,
                     {{RecordFields(zero_record, 0), "all fields zero"}});
}

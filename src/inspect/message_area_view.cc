/*
 * Builds the two message area listings, each as a Section of entries and as text with the empty
 * entries folded. EntriesOf cuts the bytes into entries and calls EntryFields or RecordFields on
 * each. The view functions call the same field function on a block of zeros, so the empty form
 * they fold by has the same fields as the real entries.
 */
#include "inspect/message_area_view.h"

#include <array>
#include <cstddef>
#include <vector>

#include "convert/input_records.h"
#include "convert/legacy_layout.h"
#include "inspect/entry_fields.h"

namespace {

namespace E = LegacyMessageAreaEntry;
namespace R = MessageAreaRecord;

// `at` is where the entry starts in the file; the span holds the entry alone.
std::vector<Field> EntryFields(std::span<const std::uint8_t> entry, std::size_t at) {
  return EntryFieldsOf(E::kFields, entry, at);
}

std::vector<Field> RecordFields(std::span<const std::uint8_t> record, std::size_t at) {
  return ReadFieldsOf(R::kFields, E::kFields, record, at);
}

}  // namespace

Section MessageAreaTableSection(std::span<const std::uint8_t> config) {
  // The empty forms are left unset in the section; the view passes its own to EntriesView.
  return {"Message area table",
          kMessageAreaTableOffset,
          kMessageAreaEntryCount * kMessageAreaEntrySize,
          true,
          {},
          EntriesOf(config, kMessageAreaTableOffset, kMessageAreaEntryCount, kMessageAreaEntrySize,
                    EntryFields)};
}

std::string MessageAreaTableView(std::span<const std::uint8_t> config) {
  // A record of zeros converts to an entry of zeros.
  std::array<std::uint8_t, kMessageAreaEntrySize> zero_entry{};
  return EntriesView(MessageAreaTableSection(config).entries,
                     {{EntryFields(zero_entry, 0), "all fields zero"}});
}

Section MessageAreaRecordsSection(std::span<const std::uint8_t> areas) {
  // The records start at offset 0, and the size comes from the layout's constants, not from the
  // length of `areas`.
  return {"Records", 0,  R::Count * R::Size,
          true,      {}, EntriesOf(areas, 0, R::Count, R::Size, RecordFields)};
}

std::string MessageAreaRecordsView(std::span<const std::uint8_t> areas) {
  std::array<std::uint8_t, R::Size> zero_record{};
  return EntriesView(MessageAreaRecordsSection(areas).entries,
                     {{RecordFields(zero_record, 0), "all fields zero"}});
}

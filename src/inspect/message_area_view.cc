#include "inspect/message_area_view.h"

#include <array>
#include <cstddef>
#include <vector>

#include "convert/input_records.h"
#include "convert/legacy_layout.h"
#include "convert/message_areas.h"
#include "support/little_endian.h"

namespace {

namespace E = LegacyMessageAreaEntry;
namespace R = MessageAreaRecord;

// The area bytes lie one after the other in both layouts.
constexpr std::size_t kAreaByteCount = std::size(kMessageAreaBytes);
static_assert(kMessageAreaBytes[kAreaByteCount - 1].entry - kMessageAreaBytes[0].entry ==
              kAreaByteCount - 1);
static_assert(kMessageAreaBytes[kAreaByteCount - 1].source - kMessageAreaBytes[0].source ==
              kAreaByteCount - 1);

// "Groups[n]" for a group at `offset` of its record, numbered within that record.
std::string GroupName(std::size_t offset, std::size_t groups) {
  return "Groups[" + std::to_string((offset - groups) / AreaGroup::Size + 1) + "]";
}

std::vector<Field> EntryFields(std::span<const std::uint8_t> entry, std::size_t at) {
  std::vector<Field> fields = {
      {at + E::Name, "Name", TextAt(entry, E::Name, E::NameCapacity, TextLimit::kCapacity)},
      {at + kMessageAreaBytes[0].entry, "AreaByte1..4",
       ByteRunAt(entry, kMessageAreaBytes[0].entry, kAreaByteCount)}};
  for (const MessageAreaCopy& group : kMessageAreaGroups)
    fields.push_back(
        {at + group.entry, GroupName(group.entry, E::Groups), GroupAt(entry, group.entry)});
  return fields;
}

std::vector<Field> RecordFields(std::span<const std::uint8_t> record, std::size_t at) {
  std::vector<Field> fields = {
      {at + R::Name, "Name", TextAt(record, R::Name, E::NameCapacity, TextLimit::kRead)},
      {at + kMessageAreaBytes[0].source, "AreaByte1..4",
       ByteRunAt(record, kMessageAreaBytes[0].source, kAreaByteCount)}};
  for (const MessageAreaCopy& group : kMessageAreaGroups)
    fields.push_back(
        {at + group.source, GroupName(group.source, R::Groups), GroupAt(record, group.source)});
  return fields;
}

}  // namespace

Section MessageAreaTableSection(std::span<const std::uint8_t> config) {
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
  return {"Records", 0,  R::Count * R::Size,
          true,      {}, EntriesOf(areas, 0, R::Count, R::Size, RecordFields)};
}

std::string MessageAreaRecordsView(std::span<const std::uint8_t> areas) {
  std::array<std::uint8_t, R::Size> zero_record{};
  return EntriesView(MessageAreaRecordsSection(areas).entries,
                     {{RecordFields(zero_record, 0), "all fields zero"}});
}

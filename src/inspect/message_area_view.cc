#include "inspect/message_area_view.h"

#include <array>
#include <cstddef>
#include <vector>

#include "convert/input_records.h"
#include "convert/legacy_layout.h"
#include "convert/message_areas.h"
#include "inspect/aligned_rows.h"
#include "inspect/field_text.h"
#include "support/little_endian.h"

namespace {

namespace E = LegacyMessageAreaEntry;
namespace R = MessageAreaRecord;

// An AreaGroup as "GroupWord: GroupBytes", "100: 1 2 3 4".
std::string GroupText(std::span<const std::uint8_t> record, std::size_t offset) {
  return std::to_string(GetWord(record, offset + AreaGroup::GroupWord)) + ": " +
         ByteList(record, offset + AreaGroup::GroupBytes, AreaGroup::GroupByteCount);
}

// The area bytes lie one after the other in both layouts.
constexpr std::size_t kAreaByteCount = std::size(kMessageAreaBytes);
static_assert(kMessageAreaBytes[kAreaByteCount - 1].entry - kMessageAreaBytes[0].entry ==
              kAreaByteCount - 1);
static_assert(kMessageAreaBytes[kAreaByteCount - 1].source - kMessageAreaBytes[0].source ==
              kAreaByteCount - 1);

std::vector<std::string> EntryCells(std::span<const std::uint8_t> entry) {
  std::vector<std::string> cells = {
      TextField(entry, E::Name, E::NameCapacity, TextLimit::kCapacity),
      ByteList(entry, kMessageAreaBytes[0].entry, kAreaByteCount)};
  for (const MessageAreaCopy& group : kMessageAreaGroups)
    cells.push_back(GroupText(entry, group.entry));
  return cells;
}

std::vector<std::string> RecordCells(std::span<const std::uint8_t> record) {
  std::vector<std::string> cells = {TextField(record, R::Name, E::NameCapacity, TextLimit::kRead),
                                    ByteList(record, kMessageAreaBytes[0].source, kAreaByteCount)};
  for (const MessageAreaCopy& group : kMessageAreaGroups)
    cells.push_back(GroupText(record, group.source));
  return cells;
}

// "Groups[n]" for each group the entry keeps, numbered within its own record.
std::vector<Column> GroupColumns(bool in_record) {
  std::vector<Column> columns;
  for (const MessageAreaCopy& group : kMessageAreaGroups) {
    std::size_t index = in_record ? (group.source - R::Groups) / AreaGroup::Size
                                  : (group.entry - E::Groups) / AreaGroup::Size;
    columns.push_back({"Groups[" + std::to_string(index + 1) + "]"});
  }
  return columns;
}

}  // namespace

std::string MessageAreaTableView(std::span<const std::uint8_t> config) {
  std::vector<TableEntry> entries;
  for (std::size_t number = 1; number <= kMessageAreaEntryCount; ++number)
    entries.push_back(
        {number, MessageAreaEntryOffset(number),
         EntryCells(config.subspan(MessageAreaEntryOffset(number), kMessageAreaEntrySize))});
  std::vector<Column> columns = {{"Name"}, {"AreaByte1..4"}};
  for (const Column& c : GroupColumns(false)) columns.push_back(c);
  // A record of zeros converts to an entry of zeros.
  std::array<std::uint8_t, kMessageAreaEntrySize> zero_entry{};
  return TableRows(columns, entries, {{EntryCells(zero_entry), "all fields zero"}});
}

std::string MessageAreaRecordsView(std::span<const std::uint8_t> areas) {
  std::vector<TableEntry> entries;
  for (std::size_t number = 1; number <= R::Count; ++number) {
    std::size_t offset = R::Size * (number - 1);
    entries.push_back({number, offset, RecordCells(areas.subspan(offset, R::Size))});
  }
  std::vector<Column> columns = {{"Name"}, {"AreaByte1..4"}};
  for (const Column& c : GroupColumns(true)) columns.push_back(c);
  std::array<std::uint8_t, R::Size> zero_record{};
  return TableRows(columns, entries, {{RecordCells(zero_record), "all fields zero"}});
}

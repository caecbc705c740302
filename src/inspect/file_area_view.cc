/*
 * Turns the file area records into a section with one entry per fixed-size record, and its entries
 * into text with an all-zero record as the sample of an empty one.
 */
#include "inspect/file_area_view.h"

#include <array>
#include <cstddef>
#include <vector>

#include "convert/input_records.h"
#include "inspect/entry_fields.h"

namespace {

namespace R = FileAreaRecord;

// Name and Path go to Varnolek.Ctl whole, as far as their 66 characters.
std::vector<Field> RecordFields(std::span<const std::uint8_t> record, std::size_t at) {
  // The second table is empty: unlike the event records, these are given no Config.Bbs layout to
  // go with their fields.
  return ReadFieldsOf(R::kFields, {}, record, at);
}

}  // namespace

Section FileAreaRecordsSection(std::span<const std::uint8_t> areas) {
  return {"Records", 0,  R::Count * R::Size,
          true,      {}, EntriesOf(areas, 0, R::Count, R::Size, RecordFields)};
}

std::string FileAreaRecordsView(std::span<const std::uint8_t> areas) {
  std::array<std::uint8_t, R::Size> zero_record{};
  return EntriesView(FileAreaRecordsSection(areas).entries,
                     {{RecordFields(zero_record, 0), "all fields zero"}});
}

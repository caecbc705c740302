#include "inspect/file_area_view.h"

#include <array>
#include <cstddef>
#include <vector>

#include "convert/input_records.h"
#include "support/little_endian.h"

namespace {

namespace R = FileAreaRecord;

std::vector<Field> RecordFields(std::span<const std::uint8_t> record, std::size_t at) {
  return {{at + R::Name, "Name", TextAt(record, R::Name, R::TextCapacity, TextLimit::kRead)},
          {at + R::Path, "Path", TextAt(record, R::Path, R::TextCapacity, TextLimit::kRead)},
          {at + R::ListedNumber, "ListedNumber", WordAt(record, R::ListedNumber)}};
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

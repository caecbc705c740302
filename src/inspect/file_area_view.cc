#include "inspect/file_area_view.h"

#include <array>
#include <cstddef>
#include <vector>

#include "convert/input_records.h"
#include "inspect/aligned_rows.h"
#include "inspect/field_text.h"
#include "support/little_endian.h"

namespace {

namespace R = FileAreaRecord;

std::vector<std::string> RecordCells(std::span<const std::uint8_t> record) {
  return {TextField(record, R::Name, R::TextCapacity, TextLimit::kRead),
          TextField(record, R::Path, R::TextCapacity, TextLimit::kRead),
          std::to_string(GetWord(record, R::ListedNumber))};
}

}  // namespace

std::string FileAreaRecordsView(std::span<const std::uint8_t> areas) {
  std::vector<TableEntry> entries;
  for (std::size_t number = 1; number <= R::Count; ++number) {
    std::size_t offset = R::Size * (number - 1);
    entries.push_back({number, offset, RecordCells(areas.subspan(offset, R::Size))});
  }
  std::array<std::uint8_t, R::Size> zero_record{};
  return TableRows({{"Name"}, {"Path"}, {"ListedNumber", true}}, entries,
                   {{RecordCells(zero_record), "all fields zero"}});
}

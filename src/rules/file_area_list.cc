// SPDX-License-Identifier: MIT
#include "rules/file_area_list.h"

#include <cstdint>
#include <span>

#include "rules/counted_text.h"
#include "rules/little_endian.h"
#include "rules/number_text.h"

namespace {

namespace R = FileAreaRecord;

constexpr std::uint8_t kShortestListedName = 3;

}  // namespace

bool IsListedFileArea(std::span<const std::uint8_t, FileAreaRecord::Size> record) {
  return ReadText(record, R::Name, R::TextCapacity).length >= kShortestListedName;
}

// Name and Path, each cut to its field's 66 characters.
FileAreaColumns ColumnsOf(std::span<const std::uint8_t, FileAreaRecord::Size> record) {
  return {IsListedFileArea(record), ReadText(record, R::Path, R::TextCapacity),
          NumberText(GetWord(record, R::ListedNumber)), ReadText(record, R::Name, R::TextCapacity)};
}

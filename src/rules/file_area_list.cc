// SPDX-License-Identifier: MIT
#include "rules/file_area_list.h"

#include <cstddef>
#include <cstdint>
#include <span>

#include "rules/counted_text.h"
#include "rules/little_endian.h"
#include "rules/number_text.h"

namespace {

namespace Area = FileAreaRecord;

constexpr std::uint8_t kShortestListedName = 3;
constexpr std::uint8_t kShortestTrimmedPath = 4;

// Gives a bare pointer the fixed size the readers expect. The size is not checked here, so
// `record` must point to at least Area::Size readable bytes.
std::span<const std::uint8_t, Area::Size> RecordAt(const std::uint8_t* record) {
  return std::span<const std::uint8_t, Area::Size>(record, Area::Size);
}

}  // namespace

// Spaces count as characters, so a name of three blanks is listed.
bool IsListedFileArea(std::span<const std::uint8_t, FileAreaRecord::Size> record) {
  return ReadText(record, Area::Name, Area::TextCapacity).length >= kShortestListedName;
}

// Name and Path, each cut to its field's 66 characters.
FileAreaColumns ColumnsOf(std::span<const std::uint8_t, FileAreaRecord::Size> record) {
  return {IsListedFileArea(record), ReadText(record, Area::Path, Area::TextCapacity),
          NumberText(GetWord(record, Area::ListedNumber)),
          ReadText(record, Area::Name, Area::TextCapacity)};
}

// Runs before LineOf, over the same records: LineOf subtracts each record's lengths from these
// widths, which must not be smaller.
FileAreaWidths MeasureWidths(std::span<std::uint8_t* const, FileAreaRecord::Count> records) {
  FileAreaWidths widths;
  for (const std::uint8_t* record : records) {
    FileAreaColumns columns = ColumnsOf(RecordAt(record));
    if (columns.path.length > widths.longest_path) widths.longest_path = columns.path.length;
    if (columns.number.length > widths.widest_number) widths.widest_number = columns.number.length;
  }
  return widths;
}

// `name` is a copy, so the caller's text keeps its spaces; the length does not change.
CountedText ListedName(CountedText name) {
  for (std::size_t j = 0; j < name.length; ++j)
    if (name.chars[j] == ' ') name.chars[j] = kSpaceWrittenAs;
  return name;
}

// When the result is false, `line` is left as it was.
bool LineOf(std::span<const std::uint8_t, FileAreaRecord::Size> record,
            const FileAreaWidths& widths, FileAreaLine& line) {
  FileAreaColumns columns = ColumnsOf(record);
  if (!columns.listed) return false;
  // A drive root such as C:\ keeps its backslash; at most one is taken off.
  CountedText& path = columns.path;
  // `path` refers into `columns`, so the shorter length also counts in the filler below: with
  // longest_path 20, a 9-character path ending in a backslash becomes 8 and gets 20 - 8 + 3 = 15
  // spaces.
  if (path.length >= kShortestTrimmedPath && path.chars[path.length - 1] == '\\') --path.length;
  line.path = path;
  line.path_filler = static_cast<std::uint8_t>(widths.longest_path - path.length + kColumnGap);
  // With widest_number 3, the number 7 gets 2 spaces and 125 gets none.
  line.number_filler = static_cast<std::uint8_t>(widths.widest_number - columns.number.length);
  line.number = columns.number;
  line.name = ListedName(columns.name);
  return true;
}

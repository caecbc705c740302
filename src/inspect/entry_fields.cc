// SPDX-License-Identifier: MIT
#include "inspect/entry_fields.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "rules/little_endian.h"

namespace {

// "EventByte" of "EventByte3", and "3".
std::string_view StemOf(std::string_view name) {
  // A name made only of digits gives npos, and npos + 1 wraps to 0, so its stem is empty and the
  // whole name counts as the number.
  return name.substr(0, name.find_last_not_of("0123456789") + 1);
}
std::string_view NumberOf(std::string_view name) { return name.substr(StemOf(name).size()); }

// A shown column: the fields [first, first + count) of a table.
struct Column {
  std::size_t first;
  std::size_t count;
};

// The columns of `fields`: each field its own, but byte fields that follow each
// other with one stem and a number each form one column.
template <typename Row>
std::vector<Column> ColumnsOf(std::span<const Row> fields) {
  std::vector<Column> columns;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const Row& field = fields[i];
    // A field with no trailing digits starts its own column. Testing for an empty list first also
    // means that fields[i - 1] and columns.back() exist whenever the second test runs.
    bool joins =
        !columns.empty() && field.kind == FieldKind::kByte && !NumberOf(field.name).empty();
    if (joins) {
      const Row& last = fields[i - 1];
      Column& column = columns.back();
      // The bytes must touch, because ColumnField reads the whole column as consecutive bytes from
      // its first offset. With one-byte fields at 10, 11 and 13, the first two join and the third
      // stands alone. The numbers themselves are not compared.
      joins = column.first + column.count == i && last.kind == FieldKind::kByte &&
              StemOf(last.name) == StemOf(field.name) && last.offset + last.size == field.offset;
    }
    if (joins)
      ++columns.back().count;
    else
      columns.push_back({i, 1});
  }
  return columns;
}

// A column of one field, or a run of bytes named "Stem1..N".
template <typename Row>
Field ColumnField(std::span<const Row> fields, const Column& column,
                  std::span<const std::uint8_t> bytes, std::size_t at, std::size_t limit,
                  TextLimit why) {
  const Row& first = fields[column.first];
  // The value is read at the offset within the record, while the field is listed at its offset
  // within the file, hence `at` in one place only.
  if (column.count == 1)
    return {at + first.offset, std::string(first.name),
            FieldValueAt(first.kind, bytes, first.offset, first.size, limit, why)};
  const Row& last = fields[column.first + column.count - 1];
  return {at + first.offset, std::string(first.name) + ".." + std::string(NumberOf(last.name)),
          ByteRunAt(bytes, first.offset, column.count)};
}

}  // namespace

std::vector<Field> EntryFieldsOf(std::span<const EntryField> fields,
                                 std::span<const std::uint8_t> entry, std::size_t at) {
  std::vector<Field> shown;
  for (const Column& column : ColumnsOf(fields)) {
    const EntryField& field = fields[column.first];
    // The limit comes from the column's first field alone, which is enough because only byte
    // fields share a column and a byte run ignores the limit.
    shown.push_back(
        ColumnField(fields, column, entry, at, TextCapacity(field), TextLimit::kCapacity));
  }
  return shown;
}

std::vector<Field> ReadFieldsOf(std::span<const RecordField> fields,
                                std::span<const EntryField> entry_fields,
                                std::span<const std::uint8_t> record, std::size_t at) {
  std::vector<RecordField> read;
  // Unread fields go before the columns are formed. Where one lay between two byte fields, the gap
  // in the offsets keeps those two from joining.
  std::copy_if(fields.begin(), fields.end(), std::back_inserter(read), IsRead);
  // ColumnsOf and ColumnField deduce their row type from a span and would not accept the vector
  // itself. The span stays valid because `read` no longer changes.
  std::span<const RecordField> rows = read;
  std::vector<Field> shown;
  for (const Column& column : ColumnsOf(rows)) {
    const RecordField& field = rows[column.first];
    const EntryField* to = FindField(entry_fields, field.to);
    std::size_t limit = TextCapacity(field);
    // The smaller capacity wins: a text of capacity 40 that goes to an entry field of capacity 16
    // is shown to 16 characters.
    if (to != nullptr) limit = std::min(limit, TextCapacity(*to));
    shown.push_back(ColumnField(rows, column, record, at, limit, TextLimit::kRead));
  }
  return shown;
}

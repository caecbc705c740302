// SPDX-License-Identifier: MIT
#include "rules/table_store.h"

#include <cstddef>

#include "rules/counted_text.h"
#include "rules/little_endian.h"

// Carries a row's bytes from a record into a legacy entry: the row's `to` name is looked up among
// the entry's rows, and the row found gives the offset and, for a cut text, the capacity.
const EntryField& EntryFieldFor(const RecordField& field,
                                std::span<const EntryField> entry_fields) {
  const EntryField* to = FindField(entry_fields, field.to);
  // Needs at least one entry row, since front() of an empty span is undefined.
  return to != nullptr ? *to : entry_fields.front();
}

void StoreSharedRule(const RecordField& field, std::span<const EntryField> entry_fields,
                     std::span<const std::uint8_t> record, std::span<std::uint8_t> entry) {
  const EntryField& to = EntryFieldFor(field, entry_fields);
  // The count comes from the record's row, so the entry field must be equally large or its
  // neighbour is overwritten.
  if (field.rule == TableRule::kCopy)
    for (std::size_t i = 0; i < field.size; ++i)
      PutByte(entry, to.offset + i, GetByte(record, field.offset + i));
  if (field.rule == TableRule::kCutText)
    StoreText(entry, to.offset, TextCapacity(to), record, field.offset);
}

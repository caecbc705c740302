// SPDX-License-Identifier: MIT
// Storing a legacy table entry from a record by the record's field table: the parts
// of it that every table shares.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>

#include "rules/table_fields.h"

// The field of `entry_fields` that `field` goes to; the first field when it goes to
// none (a field that is not read, or one listed in a file).
const EntryField& EntryFieldFor(const RecordField& field, std::span<const EntryField> entry_fields);

// Whether every field read by kCopy or kCutText, and every field read by `own`, a
// rule of the table's own, goes to a field of `entry_fields`, a copied one to a field
// of its size and a text to a text.
template <std::size_t N, std::size_t M>
constexpr bool DestinationsFit(const RecordField (&fields)[N], const EntryField (&entry_fields)[M],
                               std::initializer_list<TableRule> own) {
  for (const RecordField& field : fields) {
    bool shared = field.rule == TableRule::kCopy || field.rule == TableRule::kCutText;
    bool is_own = false;
    for (TableRule rule : own) is_own = is_own || field.rule == rule;
    if (!shared && !is_own) {
      if (IsRead(field)) return false;
      continue;
    }
    std::size_t to = FieldIndex(std::span<const EntryField>(entry_fields), field.to);
    if (to == M) return false;
    if (field.rule == TableRule::kCopy && entry_fields[to].size != field.size) return false;
    if (field.rule == TableRule::kCutText &&
        (field.kind != FieldKind::kText || entry_fields[to].kind != FieldKind::kText))
      return false;
  }
  return true;
}

// Stores `field` of `record` into `entry` by kCopy (its bytes unchanged) or kCutText
// (the text cut to the entry field's capacity); any other rule stores nothing.
void StoreSharedRule(const RecordField& field, std::span<const EntryField> entry_fields,
                     std::span<const std::uint8_t> record, std::span<std::uint8_t> entry);

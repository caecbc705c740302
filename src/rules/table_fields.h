// SPDX-License-Identifier: MIT
// The form of a field table: one row per field of a table record (an event, a
// message area, a file area) or of a legacy table entry, in offset order. A
// record's table says, for each field, how the conversion reads it and which field
// of the product it goes to, and covers the record byte for byte: the stretches no
// field holds are rows of their own. The conversion stores an entry from the rows;
// the inspector lists, compares and reports losses from the same rows.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "rules/field_kind.h"

// How the conversion reads a field of a record into the field it goes to.
enum class TableRule {
  kNotRead,     // never read
  kCopy,        // its bytes, unchanged, into a field of the same size
  kStatus,      // an event's status: the byte, with 2 written as 0
  kTimeAsText,  // a time of day, as "hh:mm" text
  kDateAsText,  // a day number, as the text of the event date's picture
  kCutText,     // the text, cut to the capacity of the field it goes to
  kListed,      // read by the file area list for its line in Varnolek.Ctl
};

// A field of a legacy table entry.
struct EntryField {
  std::size_t offset;  // within the entry
  std::size_t size;
  FieldKind kind;
  std::string_view name;
};

// A field of a table record of the board's files.
struct RecordField {
  std::size_t offset;  // within the record
  std::size_t size;
  FieldKind kind;
  std::string_view name;  // "" for a stretch that no field holds
  TableRule rule;
  std::string_view to;  // the entry field it goes to, or the file it is listed in
};

constexpr bool IsRead(const RecordField& field) { return field.rule != TableRule::kNotRead; }

// The capacity of a text field: the characters after its length byte.
template <typename Field>
constexpr std::size_t TextCapacity(const Field& field) {
  return field.size - 1;
}

// Whether the rows follow each other with no gap or overlap from offset 0 and end at
// `size`, none empty.
template <typename Field, std::size_t N>
constexpr bool FieldsTile(const Field (&fields)[N], std::size_t size) {
  std::size_t next = 0;
  for (const Field& field : fields) {
    if (field.offset != next || field.size == 0) return false;
    next += field.size;
  }
  return next == size;
}

namespace table_fields {
// Not a constant expression: a name that no row has stops the build.
inline const EntryField* NoFieldNamed() { return nullptr; }
}  // namespace table_fields

// The row named `name`; the build stops when there is none.
template <typename Field, std::size_t N>
consteval const Field& FieldNamed(const Field (&fields)[N], std::string_view name) {
  for (const Field& field : fields)
    if (field.name == name) return field;
  table_fields::NoFieldNamed();
  return fields[0];
}

// The index of the row named `name`, or the number of rows when none is.
template <typename Field>
constexpr std::size_t FieldIndex(std::span<const Field> fields, std::string_view name) {
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (!name.empty() && fields[i].name == name) return i;
  return fields.size();
}

// The row named `name`, or nullptr.
template <typename Field>
constexpr const Field* FindField(std::span<const Field> fields, std::string_view name) {
  std::size_t index = FieldIndex(fields, name);
  return index < fields.size() ? &fields[index] : nullptr;
}

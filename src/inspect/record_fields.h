// SPDX-License-Identifier: MIT
// The fields of a file as the inspector sees them, taken once from its bytes and
// then shown as the text listing, written as JSON, or compared with another file's.
// A file is a few sections; a section is either a record of named fields (the
// general block, the general record) or a table of entries of the same fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "inspect/field_text.h"
#include "inspect/json_writer.h"

struct Field {
  std::size_t offset;  // in the file
  std::string name;    // "Word0", "Name"; empty for a stretch that no field covers
  FieldValue value;
  std::string goes_to = {};  // of a field of TarvaCFG.Dat: the Config.Bbs field it fills
};

struct Entry {
  std::size_t number;  // from 1
  std::size_t offset;  // in the file
  std::vector<Field> fields;
};

// A way in which an entry counts as empty: its fields hold these values.
struct EmptyEntry {
  std::vector<Field> fields;
  std::string what;  // "all fields zero"
};

// A record: named fields, one after the other.
struct RecordBody {
  std::vector<Field> fields;
};

// A table: entries of the same fields, and the forms in which an entry counts as
// empty, each run of entries that match one of them being folded into one line of
// the listing.
struct TableBody {
  std::vector<Entry> entries;
  std::vector<EmptyEntry> empty;
};

struct Section {
  std::string title;   // "General block", "Message area table"
  std::size_t offset;  // in the file
  std::size_t size;
  std::variant<RecordBody, TableBody> body;
};

// Calls `visit(fields, entry number)` for the fields of a record (entry number 0)
// or for those of each entry of a table, in order.
template <typename Visit>
void ForEachFieldList(const Section& section, Visit visit) {
  if (const auto* record = std::get_if<RecordBody>(&section.body)) {
    visit(record->fields, std::size_t{0});
  } else {
    for (const Entry& entry : std::get<TableBody>(section.body).entries)
      visit(entry.fields, entry.number);
  }
}

// The text listing of a file's sections, each line ending in a line end. With a
// lead (an input file's: which of its fields are shown), the lead stands above the
// fields; without one, each section has a title line with its offsets. A record is
// one aligned row per field, with the field each one goes to where it goes to one;
// a table is one row per entry (numbers aligned on their last digit), each run of
// entries that match one of its empty forms folded into one line.
std::string ListingText(std::string_view lead, const std::vector<Section>& sections);

// A table of `count` entries of `size` bytes from `offset` of `bytes`, the fields
// of each taken by `fields_of(entry bytes, entry offset in the file)`. An entry
// counts as empty when all its fields are zero, or when it matches one of the
// `other_empty` forms.
template <typename FieldsOf>
Section TableSection(std::string title, std::span<const std::uint8_t> bytes, std::size_t offset,
                     std::size_t count, std::size_t size, FieldsOf fields_of,
                     std::vector<EmptyEntry> other_empty = {}) {
  TableBody table;
  for (std::size_t number = 1; number <= count; ++number) {
    std::size_t at = offset + size * (number - 1);
    table.entries.push_back({number, at, fields_of(bytes.subspan(at, size), at)});
  }
  std::vector<std::uint8_t> zeros(size, 0);
  table.empty.push_back({fields_of(std::span<const std::uint8_t>(zeros), 0), "all fields zero"});
  table.empty.insert(table.empty.end(), other_empty.begin(), other_empty.end());
  return {std::move(title), offset, count * size, std::move(table)};
}

// A section as JSON: {"title", "offset", "size", and "fields": [{"offset",
// "name", "value"(, "to")}] or "entries": [{"number", "offset", "fields"}]}.
void WriteSection(JsonWriter& json, const Section& section);

// The fields of a file as the inspector sees them, taken once from its bytes and
// then shown as the text listing, written as JSON, or compared with another file's.
// A file is a few sections; a section is either a record of named fields (the
// general block, the general record) or a table of entries of the same fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "inspect/field_text.h"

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

struct Section {
  std::string title;   // "General block", "Message area table"
  std::size_t offset;  // in the file
  std::size_t size;
  bool is_table = false;
  std::vector<Field> fields = {};   // of a record
  std::vector<Entry> entries = {};  // of a table
};

// A way in which an entry counts as empty: its fields hold these values.
struct EmptyEntry {
  std::vector<Field> fields;
  std::string what;  // "all fields zero"
};

// The table's entries as aligned rows, one column per field (numbers aligned on
// their last digit), each run of entries that match one of the empty forms folded
// into one line.
std::string EntriesView(const std::vector<Entry>& entries, const std::vector<EmptyEntry>& empty);

// The fields of `count` entries of `size` bytes from `offset` of `bytes`, each
// taken by `fields_of(entry bytes, entry offset in the file)`.
template <typename FieldsOf>
std::vector<Entry> EntriesOf(std::span<const std::uint8_t> bytes, std::size_t offset,
                             std::size_t count, std::size_t size, FieldsOf fields_of) {
  std::vector<Entry> entries;
  for (std::size_t number = 1; number <= count; ++number) {
    std::size_t at = offset + size * (number - 1);
    entries.push_back({number, at, fields_of(bytes.subspan(at, size), at)});
  }
  return entries;
}

// A section as JSON: {"title", "offset", "size", and "fields": [{"offset",
// "name", "value"(, "to")}] or "entries": [{"number", "offset", "fields"}]}.
std::string SectionJson(const Section& section);
std::string FieldJson(const Field& field);

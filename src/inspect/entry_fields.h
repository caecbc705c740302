// SPDX-License-Identifier: MIT
// The fields of a table's entries as the inspector shows them, taken from the
// conversion's field tables: one column per field, and a run of byte fields named
// alike ("EventByte1" .. "EventByte3") as one column, "EventByte1..3".
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "inspect/field_text.h"
#include "inspect/record_fields.h"
#include "rules/table_fields.h"

// Every field of one legacy entry, which starts at `at` of its file.
std::vector<Field> EntryFieldsOf(std::span<const EntryField> fields,
                                 std::span<const std::uint8_t> entry, std::size_t at);

// The fields of one record that the conversion reads, the record starting at `at`
// of its file: a text as far as the entry field it goes to holds it (`entry_fields`;
// a text that goes to no entry field as far as its own capacity).
std::vector<Field> ReadFieldsOf(std::span<const RecordField> fields,
                                std::span<const EntryField> entry_fields,
                                std::span<const std::uint8_t> record, std::size_t at);

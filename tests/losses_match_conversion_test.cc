// SPDX-License-Identifier: MIT
// The loss report's idea of which bytes of a table record the conversion ignores,
// checked against the conversion itself on random records: a byte that changes
// what the conversion makes is never reported as never read or dropped, and every
// field the report treats as carried carries something. A conversion that reads a
// field from another place than the report assumes fails here.

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "inspect/file_kind.h"
#include "inspect/losses.h"
#include "rules/events.h"
#include "rules/file_area_list.h"
#include "rules/input_records.h"
#include "rules/message_areas.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// What the conversion makes of one record, as bytes to compare.
using Product = std::function<Bytes(std::span<const std::uint8_t> record)>;

struct TableCase {
  const char* name;
  BoardFile file;
  std::size_t record_size;
  std::span<const RecordField> fields;
  Product product;
};

Bytes EventProduct(std::span<const std::uint8_t> record) {
  Bytes entry(kEventEntrySize, 0);
  StoreEventEntry(record.first<EventRecord::Size>(), std::span(entry).first<kEventEntrySize>());
  return entry;
}

Bytes MessageAreaProduct(std::span<const std::uint8_t> record) {
  Bytes entry(kMessageAreaEntrySize, 0);
  StoreMessageAreaEntry(record.first<MessageAreaRecord::Size>(),
                        std::span(entry).first<kMessageAreaEntrySize>());
  return entry;
}

void Append(Bytes& bytes, const CountedText& text) {
  bytes.push_back(text.length);
  bytes.insert(bytes.end(), text.chars.begin(), text.chars.begin() + text.length);
}

Bytes FileAreaProduct(std::span<const std::uint8_t> record) {
  FileAreaColumns columns = ColumnsOf(record.first<FileAreaRecord::Size>());
  Bytes line{static_cast<std::uint8_t>(columns.listed)};
  Append(line, columns.path);
  Append(line, columns.number);
  Append(line, columns.name);
  return line;
}

const TableCase kTables[] = {
    {"Events", BoardFile::kEvents, EventRecord::Size, EventRecord::kFields, EventProduct},
    {"MessageAreas", BoardFile::kMessageAreas, MessageAreaRecord::Size, MessageAreaRecord::kFields,
     MessageAreaProduct},
    {"FileAreas", BoardFile::kFileAreas, FileAreaRecord::Size, FileAreaRecord::kFields,
     FileAreaProduct},
};

// Whether the report, given a file whose only byte other than 0 is `value` at
// `offset` of its first record, calls that byte never read or dropped.
bool ReportedIgnored(const TableCase& table, std::size_t offset, std::uint8_t value) {
  Bytes file(InfoOf(table.file).size, 0);
  file[offset] = value;
  LossList losses;
  InfoOf(table.file).losses(file, losses);
  for (const Loss& loss : losses.losses)
    if (loss.record == 1 && (loss.what == "never read" || loss.what.starts_with("dropped")))
      return true;
  return false;
}

void PrintTo(const TableCase& table, std::ostream* out) { *out << table.name; }

class LossesMatchConversion : public testing::TestWithParam<TableCase> {};

TEST_P(LossesMatchConversion, OnRandomRecords) {
  const TableCase& table = GetParam();
  std::mt19937 random(20260518);
  std::uniform_int_distribution<int> byte(0, 255);

  // Records of random bytes, and some with short texts, whose length bytes are small.
  std::vector<Bytes> records;
  for (int i = 0; i < 24; ++i) {
    Bytes record(table.record_size);
    for (std::uint8_t& b : record) b = static_cast<std::uint8_t>(byte(random));
    if (i % 2 == 1)
      for (const RecordField& field : table.fields)
        if (field.kind == FieldKind::kText)
          record[field.offset] = static_cast<std::uint8_t>(byte(random) % field.size);
    records.push_back(record);
  }

  // A byte is carried when some other value of it changes what some record makes.
  std::vector<bool> carried(table.record_size, false);
  for (const Bytes& record : records) {
    Bytes made = table.product(record);
    for (std::size_t offset = 0; offset < table.record_size; ++offset)
      for (int step = 1; step < 256 && !carried[offset]; step += 37) {
        Bytes changed = record;
        changed[offset] = static_cast<std::uint8_t>(record[offset] + step);
        if (table.product(changed) != made) carried[offset] = true;
      }
  }

  std::vector<bool> ignored(table.record_size, false);
  for (std::size_t offset = 0; offset < table.record_size; ++offset) {
    ignored[offset] = ReportedIgnored(table, offset, 0x5A);
    EXPECT_FALSE(carried[offset] && ignored[offset])
        << table.name << ": byte " << offset
        << " is reported as never read or dropped, but the conversion carries it";
  }

  for (const RecordField& field : table.fields) {
    bool any_ignored = false;
    bool any_carried = false;
    for (std::size_t i = field.offset; i < field.offset + field.size; ++i) {
      any_ignored = any_ignored || ignored[i];
      any_carried = any_carried || carried[i];
    }
    if (any_ignored) continue;
    EXPECT_TRUE(any_carried) << table.name << ": bytes " << field.offset << " .. "
                             << field.offset + field.size - 1 << " (" << field.name
                             << ") are reported as carried, but the conversion ignores them";
  }
}

INSTANTIATE_TEST_SUITE_P(, LossesMatchConversion, testing::ValuesIn(kTables),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

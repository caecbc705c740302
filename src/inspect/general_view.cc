#include "inspect/general_view.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "convert/general_settings.h"
#include "convert/legacy_layout.h"
#include "inspect/aligned_rows.h"
#include "inspect/field_text.h"
#include "support/little_endian.h"

namespace {

using enum GeneralRuleKind;

std::string LegacyValue(const GeneralRule& r, std::span<const std::uint8_t> block) {
  switch (r.rule) {
    case kWord:
    case kConstantWord:
      return std::to_string(GetWord(block, r.legacy));
    case kLong:
      return std::to_string(GetLong(block, r.legacy));
    case kByte:
    case kFlag:
    case kConstantByte:
      return std::to_string(GetByte(block, r.legacy));
    case kBytes:
      return ByteList(block, r.legacy, r.capacity);
    case kWords:
      return WordList(block, r.legacy, r.capacity);
    case kText:
    case kFirst40:
    case kTimeText:
    case kConstantText:
      return TextField(block, r.legacy, r.capacity, TextLimit::kCapacity);
  }
  return "";
}

// A stretch of the general block that no rule writes: its size, and whether all
// of it is 0, as the conversion leaves it.
Row UncoveredRow(std::span<const std::uint8_t> block, std::size_t from, std::size_t to) {
  std::size_t not_zero = 0;
  for (std::size_t offset = from; offset < to; ++offset) not_zero += block[offset] != 0;
  std::string value = std::to_string(to - from) + " bytes that no field covers: ";
  value += not_zero == 0 ? "all 0" : std::to_string(not_zero) + " not 0";
  return {{std::to_string(from), HexOffset(from), "", value}, ""};
}

// Where a rule starts reading the general record, its name there, and the value.
struct SourceField {
  std::size_t offset;
  std::string name;
  std::string value;
};

SourceField SourceOf(const GeneralRule& r, std::span<const std::uint8_t> general) {
  std::string name(r.source_name);
  switch (r.rule) {
    case kWord:
      // Element 0 of a word table is the word at the table's own offset.
      if (name.starts_with("WordTable")) name += "[0]";
      return {r.source, name, std::to_string(GetWord(general, r.source))};
    case kLong:
      return {r.source, name, std::to_string(GetLong(general, r.source))};
    case kByte:
    case kFlag:
      return {r.source, name, std::to_string(GetByte(general, r.source))};
    case kBytes:
      return {r.source, name, ByteList(general, r.source, r.capacity)};
    case kWords:
      return {r.source + 2, name + "[1.." + std::to_string(r.capacity) + "]",
              WordList(general, r.source + 2, r.capacity)};
    case kText:
      return {r.source, name, TextField(general, r.source, r.capacity, TextLimit::kRead)};
    case kFirst40:
      return {r.source, name, TextField(general, r.source, kFirstCharacters, TextLimit::kRead)};
    case kTimeText:
      return {r.source, name, TimeOfDayValue(GetLong(general, r.source))};
    case kConstantWord:
    case kConstantByte:
    case kConstantText:
      break;
  }
  return {};
}

bool IsConstant(const GeneralRule& r) {
  return r.rule == kConstantWord || r.rule == kConstantByte || r.rule == kConstantText;
}

}  // namespace

std::string GeneralBlockView(std::span<const std::uint8_t> config) {
  std::span<const std::uint8_t> block = config.subspan(kGeneralBlockOffset, kGeneralBlockSize);
  std::vector<Row> rows;
  std::size_t next = 0;
  for (const GeneralRule& r : GeneralRules()) {
    if (r.legacy > next) rows.push_back(UncoveredRow(block, next, r.legacy));
    rows.push_back({{std::to_string(r.legacy), HexOffset(r.legacy), std::string(r.legacy_name),
                     LegacyValue(r, block)},
                    ""});
    next = r.legacy + FieldSize(r);
  }
  if (next < block.size()) rows.push_back(UncoveredRow(block, next, block.size()));
  return AlignedRows({{"OFFSET", true}, {"HEX"}, {"FIELD"}, {"VALUE"}}, rows);
}

std::string GeneralRecordView(std::span<const std::uint8_t> general) {
  struct Read {
    SourceField field;
    std::string_view goes_to;
  };
  std::vector<Read> reads;
  for (const GeneralRule& r : GeneralRules())
    if (!IsConstant(r)) reads.push_back({SourceOf(r, general), r.legacy_name});
  std::stable_sort(reads.begin(), reads.end(),
                   [](const Read& a, const Read& b) { return a.field.offset < b.field.offset; });

  std::vector<Row> rows;
  for (const Read& read : reads)
    rows.push_back({{std::to_string(read.field.offset), HexOffset(read.field.offset),
                     read.field.name, std::string(read.goes_to), read.field.value},
                    ""});
  return AlignedRows({{"OFFSET", true}, {"HEX"}, {"FIELD"}, {"TO"}, {"VALUE"}}, rows);
}

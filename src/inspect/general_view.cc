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

// The value of the field of kind `kind` that takes `size` bytes at `offset` of
// `record`; a text's characters are cut to its size less the length byte, for the
// reason `why`.
std::string FieldValue(FieldKind kind, std::span<const std::uint8_t> record, std::size_t offset,
                       std::size_t size, TextLimit why) {
  switch (kind) {
    case FieldKind::kWord:
      return std::to_string(GetWord(record, offset));
    case FieldKind::kLong:
      return std::to_string(GetLong(record, offset));
    case FieldKind::kByte:
    case FieldKind::kFlag:
      return std::to_string(GetByte(record, offset));
    case FieldKind::kBytes:
      return ByteList(record, offset, size);
    case FieldKind::kWords:
    case FieldKind::kWordTable:
      return WordList(record, offset, size / 2);
    case FieldKind::kText:
    case FieldKind::kTimeText:
    case FieldKind::kConnectText:
      return TextField(record, offset, size - 1, why);
    case FieldKind::kTime:
      return TimeOfDayValue(GetLong(record, offset));
    case FieldKind::kNone:
      break;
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

// A rule reads a word table from element 0 (its head) or from element 1 (a list):
// the name says which elements, "WordTable1333[0]", "WordTable1333[1..5]".
SourceField SourceOf(const GeneralRule& r, std::span<const std::uint8_t> general) {
  const GeneralRuleTraits& traits = TraitsOf(r.kind);
  std::size_t start = SourceStart(r);
  std::size_t size = SourceSize(r);
  std::string name = SourceFieldName(r);
  if (traits.source_field == FieldKind::kWordTable) {
    std::size_t first = traits.source_skip / 2;
    std::size_t last = first + size / 2 - 1;
    name += "[" + std::to_string(first);
    if (last > first) name += ".." + std::to_string(last);
    name += "]";
  }
  return {start, name, FieldValue(traits.source_field, general, start, size, TextLimit::kRead)};
}

}  // namespace

std::string GeneralBlockView(std::span<const std::uint8_t> config) {
  std::span<const std::uint8_t> block = config.subspan(kGeneralBlockOffset, kGeneralBlockSize);
  std::vector<Row> rows;
  for (const GeneralRule& r : GeneralRules()) {
    std::size_t size = FieldSize(r);
    if (r.kind == kUnwritten) {
      rows.push_back(UncoveredRow(block, r.legacy, r.legacy + size));
      continue;
    }
    rows.push_back(
        {{std::to_string(r.legacy), HexOffset(r.legacy), LegacyFieldName(r),
          FieldValue(TraitsOf(r.kind).legacy_field, block, r.legacy, size, TextLimit::kCapacity)},
         ""});
  }
  return AlignedRows({{"OFFSET", true}, {"HEX"}, {"FIELD"}, {"VALUE"}}, rows);
}

std::string GeneralRecordView(std::span<const std::uint8_t> general) {
  struct Read {
    SourceField field;
    std::string goes_to;
  };
  std::vector<Read> reads;
  for (const GeneralRule& r : GeneralRules())
    if (SourceSize(r) > 0) reads.push_back({SourceOf(r, general), LegacyFieldName(r)});
  std::stable_sort(reads.begin(), reads.end(),
                   [](const Read& a, const Read& b) { return a.field.offset < b.field.offset; });

  std::vector<Row> rows;
  for (const Read& read : reads)
    rows.push_back({{std::to_string(read.field.offset), HexOffset(read.field.offset),
                     read.field.name, read.goes_to, read.field.value},
                    ""});
  return AlignedRows({{"OFFSET", true}, {"HEX"}, {"FIELD"}, {"TO"}, {"VALUE"}}, rows);
}

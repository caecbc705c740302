// SPDX-License-Identifier: MIT
#include "inspect/general_sections.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "inspect/field_text.h"
#include "rules/general_settings.h"
#include "rules/input_records.h"
#include "rules/legacy_layout.h"
#include "rules/little_endian.h"

namespace {

using enum GeneralRuleKind;

// The value of the field of kind `kind` that takes `size` bytes at `offset` of
// `record`; a text's characters are cut to its size less the length byte, for the
// reason `why`.
FieldValue ValueOfKind(FieldKind kind, std::span<const std::uint8_t> record, std::size_t offset,
                       std::size_t size, TextLimit why) {
  return FieldValueAt(kind, record, offset, size, size - 1, why);
}

// A rule reads a word table from element 0 (its head) or from element 1 (a list):
// the name says which elements, "WordTable1333[0]", "WordTable1333[1..5]".
Field SourceOf(const GeneralRule& r, std::span<const std::uint8_t> general) {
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
  return {start, name, ValueOfKind(traits.source_field, general, start, size, TextLimit::kRead),
          LegacyFieldName(r)};
}

}  // namespace

Section GeneralBlockSection(std::span<const std::uint8_t> config) {
  std::span<const std::uint8_t> block = config.subspan(kGeneralBlockOffset, kGeneralBlockSize);
  RecordBody record;
  for (const GeneralRule& r : GeneralRules()) {
    std::size_t size = FieldSize(r);
    // A stretch that no rule writes has no name; its value is what it holds.
    FieldValue value = r.kind == kUnwritten ? StretchAt(block, r.legacy, r.legacy + size)
                                            : ValueOfKind(TraitsOf(r.kind).legacy_field, block,
                                                          r.legacy, size, TextLimit::kCapacity);
    record.fields.push_back({kGeneralBlockOffset + r.legacy, LegacyFieldName(r), value});
  }
  return {"General block", kGeneralBlockOffset, kGeneralBlockSize, std::move(record)};
}

Section GeneralRecordSection(std::span<const std::uint8_t> general) {
  RecordBody record;
  for (const GeneralRule& r : GeneralRules())
    if (SourceSize(r) > 0) record.fields.push_back(SourceOf(r, general));
  std::stable_sort(record.fields.begin(), record.fields.end(),
                   [](const Field& a, const Field& b) { return a.offset < b.offset; });
  return {"General record", 0, kGeneralRecordSize, std::move(record)};
}

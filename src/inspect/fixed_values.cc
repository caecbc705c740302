// SPDX-License-Identifier: MIT
#include "inspect/fixed_values.h"

#include <array>
#include <cstdint>

#include "inspect/aligned_rows.h"
#include "inspect/json_writer.h"
#include "rules/general_settings.h"
#include "rules/input_records.h"
#include "rules/legacy_layout.h"

namespace {

struct FixedValue {
  std::size_t offset;  // in Config.Bbs
  std::string field;   // "ConnectText986"; "" for a stretch that no rule writes
  FieldValue value;
};

// Every fixed value of the general block, in offset order, found from the rule
// table of the general settings conversion and the block it stores.
std::vector<FixedValue> FixedValues() {
  // The rules that read nothing give the same bytes for every board, so a board of
  // zeros shows them.
  std::array<std::uint8_t, kGeneralRecordSize> general{};
  std::array<std::uint8_t, kGeneralBlockSize> block{};
  StoreGeneralFields(general, block);
  std::vector<FixedValue> fixed;
  for (const GeneralRule& r : GeneralRules()) {
    if (SourceSize(r) != 0) continue;
    switch (r.kind) {
      case GeneralRuleKind::kConstantWord:
        fixed.push_back({r.legacy, LegacyFieldName(r), WordAt(block, r.legacy)});
        break;
      case GeneralRuleKind::kConstantByte:
        fixed.push_back({r.legacy, LegacyFieldName(r), ByteAt(block, r.legacy)});
        break;
      case GeneralRuleKind::kConstantText:
        fixed.push_back(
            {r.legacy, LegacyFieldName(r), TextAt(block, r.legacy, r.count, TextLimit::kCapacity)});
        break;
      default:
        fixed.push_back({r.legacy, "", StretchAt(block, r.legacy, r.legacy + FieldSize(r))});
        break;
    }
  }
  return fixed;
}

}  // namespace

std::string FixedValuesText() {
  std::vector<Row> rows;
  for (const FixedValue& f : FixedValues())
    rows.push_back({{std::to_string(f.offset), f.field.empty() ? "(never written)" : f.field,
                     ValueText(f.value)},
                    ""});
  return "Fixed values of Config.Bbs, the same for every board:\n" +
         AlignedRows({{"OFFSET", true}, {"FIELD"}, {"VALUE"}}, rows);
}

void WriteFixedValues(JsonWriter& json) {
  json.BeginArray();
  for (const FixedValue& f : FixedValues()) {
    json.BeginObject().Member("offset").Count(f.offset).Member("field");
    json.StringOrNull(f.field);
    json.Member("value");
    WriteValue(json, f.value);
    json.EndObject();
  }
  json.EndArray();
}

// SPDX-License-Identifier: MIT
#include "rules/field_kind.h"

#include <string_view>

namespace {

// The first part of the name of a field of each kind.
struct FieldPrefix {
  FieldKind kind;
  std::string_view prefix;
};

// clang-format off
constexpr FieldPrefix kFieldPrefixes[] = {
    {FieldKind::kNone,        ""},
    {FieldKind::kWord,        "Word"},
    {FieldKind::kLong,        "Long"},
    {FieldKind::kByte,        "Byte"},
    {FieldKind::kBytes,       "Bytes"},
    {FieldKind::kText,        "Text"},
    {FieldKind::kTimeText,    "TimeText"},
    {FieldKind::kTimeOfDay,   "Time"},
    {FieldKind::kFlag,        "Flag"},
    {FieldKind::kWords,       "Words"},
    {FieldKind::kWordTable,   "WordTable"},
    {FieldKind::kConnectText, "ConnectText"},
    {FieldKind::kDayNumber,   "DayNumber"},
    {FieldKind::kGroup,       "Group"},
};
// clang-format on

// Every kind has its row, at the index of its value.
constexpr bool PrefixesListEveryKindInOrder() {
  std::size_t index = 0;
  for (const FieldPrefix& row : kFieldPrefixes)
    if (static_cast<std::size_t>(row.kind) != index++) return false;
  return index == static_cast<std::size_t>(FieldKind::kGroup) + 1;
}
static_assert(PrefixesListEveryKindInOrder());

}  // namespace

std::string FieldName(FieldKind kind, std::size_t offset) {
  if (kind == FieldKind::kNone) return "";
  return std::string(kFieldPrefixes[static_cast<std::size_t>(kind)].prefix) +
         std::to_string(offset);
}

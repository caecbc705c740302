// SPDX-License-Identifier: MIT
// The general settings conversion: TarvaCFG.Dat's general record into the general
// block (offsets 0 .. 1340) of the run's LegacyConfig buffer.
//
// The conversion is one table of rules, one row per stretch of the general block in
// offset order: where it lies in Config.Bbs, how it is filled, and where in the
// general record it comes from. The rows hold offsets only. A field has no name of
// its own: it is named by its kind and its decimal offset in its own record ("Word0",
// "Text8" in Config.Bbs; "Word3", "Text13" in TarvaCFG.Dat), and both names, as well
// as both fields' sizes, follow from the rule's kind by the table of kind traits
// below. A listing of either record is made from the same rows the conversion runs.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "rules/board_files.h"
#include "rules/field_kind.h"

// Stores the general block `block` (1341 bytes) from the general record `general`
// (2084 bytes) by the same rules, for a reader that has both at hand.
void StoreGeneralFields(std::span<const std::uint8_t> general, std::span<std::uint8_t> block);

// How a stretch of the general block is filled.
enum class GeneralRuleKind {
  kWord,           // the source word, unchanged
  kWordTableHead,  // element 0 of the source word table, the word at its own offset
  kLong,           // the source long, unchanged, whatever its value
  kByte,           // the source byte, unchanged
  kBytes,          // `count` source bytes, unchanged
  kText,           // the source text, stored into capacity `count`
  kFirst40,        // the source text, at most its first 40 characters stored
  kTimeAsText,     // the source time of day as "hh:mm", stored into capacity `count`
  kFlag,           // 1 when the source byte is not 0, else 0
  kWords,          // elements 1 .. `count` of the source word table, in order
  kConstantWord,   // the word `constant`
  kConstantByte,   // the byte `constant`
  kConstantText,   // the text `constant_text`, into capacity `count`
  kUnwritten,      // `count` bytes that no rule writes: they stay 0
};

// One row of the conversion: the legacy offset, how the stretch there is filled,
// the offset in the general record it comes from (0 when it has none), and the
// capacity of a text or the number of bytes or words of a run.
struct GeneralRule {
  std::size_t legacy;
  GeneralRuleKind kind;
  std::size_t source = 0;
  std::size_t count = 0;
  std::uint16_t constant = 0;
  std::string_view constant_text = {};
};

// The characters kept of the two texts cut to 40.
inline constexpr std::size_t kFirstCharacters = 40;

// A number of bytes that may grow with a rule's count: `fixed` + `per_count` x count.
struct ByteCount {
  std::size_t fixed;
  std::size_t per_count;
  constexpr std::size_t For(std::size_t count) const { return fixed + per_count * count; }
};

// What a rule kind means for the two records: the kinds that name its legacy and its
// source field, the legacy bytes it owns (its whole field, stored characters or
// not), and the general-record bytes it reads, which begin `source_skip` bytes into
// its source field.
struct GeneralRuleTraits {
  GeneralRuleKind kind;
  FieldKind legacy_field;
  ByteCount legacy_size;
  FieldKind source_field;
  std::size_t source_skip;
  ByteCount source_size;
};

namespace general_rule_traits {
using enum GeneralRuleKind;
using Field = FieldKind;
// clang-format off
inline constexpr GeneralRuleTraits kTable[] = {
//   RULE KIND       LEGACY FIELD         LEGACY SIZE SOURCE FIELD       SKIP SOURCE READ
    {kWord,          Field::kWord,        {2, 0},     Field::kWord,      0,   {2, 0}},
    {kWordTableHead, Field::kWord,        {2, 0},     Field::kWordTable, 0,   {2, 0}},
    {kLong,          Field::kLong,        {4, 0},     Field::kLong,      0,   {4, 0}},
    {kByte,          Field::kByte,        {1, 0},     Field::kByte,      0,   {1, 0}},
    {kBytes,         Field::kBytes,       {0, 1},     Field::kBytes,     0,   {0, 1}},
    {kText,          Field::kText,        {1, 1},     Field::kText,      0,   {1, 1}},
    {kFirst40,       Field::kText,        {1, 1},     Field::kText,      0,   {1 + kFirstCharacters, 0}},
    {kTimeAsText,    Field::kTimeText,    {1, 1},     Field::kTimeOfDay, 0,   {4, 0}},
    {kFlag,          Field::kFlag,        {1, 0},     Field::kByte,      0,   {1, 0}},
    {kWords,         Field::kWords,       {0, 2},     Field::kWordTable, 2,   {0, 2}},
    {kConstantWord,  Field::kWord,        {2, 0},     Field::kNone,      0,   {0, 0}},
    {kConstantByte,  Field::kByte,        {1, 0},     Field::kNone,      0,   {0, 0}},
    {kConstantText,  Field::kConnectText, {1, 1},     Field::kNone,      0,   {0, 0}},
    {kUnwritten,     Field::kNone,        {0, 1},     Field::kNone,      0,   {0, 0}},
};
// clang-format on
}  // namespace general_rule_traits

// The traits of `kind`.
constexpr const GeneralRuleTraits& TraitsOf(GeneralRuleKind kind) {
  return general_rule_traits::kTable[static_cast<std::size_t>(kind)];
}

// The table lists every kind once, in the order of the enumeration.
constexpr bool TraitsListEveryKindInOrder() {
  std::size_t index = 0;
  for (const GeneralRuleTraits& traits : general_rule_traits::kTable)
    if (static_cast<std::size_t>(traits.kind) != index++) return false;
  return index == static_cast<std::size_t>(GeneralRuleKind::kUnwritten) + 1;
}
static_assert(TraitsListEveryKindInOrder());

// The legacy bytes a rule owns, and the general-record bytes it reads: from
// SourceStart, SourceSize of them (none for a constant or an unwritten stretch).
constexpr std::size_t FieldSize(const GeneralRule& r) {
  return TraitsOf(r.kind).legacy_size.For(r.count);
}
constexpr std::size_t SourceStart(const GeneralRule& r) {
  return r.source + TraitsOf(r.kind).source_skip;
}
constexpr std::size_t SourceSize(const GeneralRule& r) {
  return TraitsOf(r.kind).source_size.For(r.count);
}

// The most characters a rule stores of a text of the general record: a text's
// capacity, at most 40 for the two texts cut to 40; 0 for a rule that stores no
// such text.
constexpr std::size_t CharactersStored(const GeneralRule& r) {
  if (r.kind == GeneralRuleKind::kText) return r.count;
  if (r.kind == GeneralRuleKind::kFirst40) return std::min(r.count, kFirstCharacters);
  return 0;
}

// The names of a rule's two fields; "" where it has none.
std::string LegacyFieldName(const GeneralRule& r);
std::string SourceFieldName(const GeneralRule& r);

// The rules of the general block by legacy offset, covering it byte for byte. Element
// 0 of a word table is the word at the table's own offset; kWords spreads elements
// 1 .. 5 over a five-word list.
std::span<const GeneralRule> GeneralRules();

// The room of a text rule's source text: the characters that fit between its length
// byte and the next field of the general record that any rule reads (40 for
// Text155). A length byte above it reaches into bytes the text does not own.
std::size_t SourceTextRoom(const GeneralRule& r);

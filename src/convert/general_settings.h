// The general settings conversion: TarvaCFG.Dat's general record into the general
// block (offsets 0 .. 1340) of the run's LegacyConfig buffer.
//
// The conversion is one table of rules, one row per legacy field in offset order:
// the legacy field, how it is filled, and the field of the general record it comes
// from. Each field is named by its kind and its decimal offset in its own record
// ("Word0", "Text8" in Config.Bbs; "Word3", "Text13" in TarvaCFG.Dat); the names are
// held beside the offsets so that a listing of either record reads from the same
// rows the conversion runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

// Reads TarvaCFG.Dat into the run's GeneralRecord buffer in one request and stores
// the general block from it. Shows "Reading : TarvaCFG.Dat".
void ConvertGeneralSettings();

// Stores the general block of LegacyConfig from the GeneralRecord buffer, rule by
// rule; touches no file and nothing of LegacyConfig outside offsets 0 .. 1340.
void StoreGeneralBlock();

// How a legacy field is filled.
enum class GeneralRuleKind {
  kWord,          // the source word, unchanged
  kLong,          // the source long, unchanged, whatever its value
  kByte,          // the source byte, unchanged
  kBytes,         // `capacity` source bytes, unchanged
  kText,          // the source text, stored into capacity `capacity`
  kFirst40,       // the source text, at most its first 40 characters stored
  kTimeText,      // the source time of day as "hh:mm", stored into capacity 5
  kFlag,          // 1 when the source byte is not 0, else 0
  kWords,         // elements 1 .. `capacity` of the source word table, in order
  kConstantWord,  // the word `constant`
  kConstantByte,  // the byte `constant`
  kConstantText,  // the text `constant_text`, into capacity `capacity`
};

// One row of the conversion: the legacy field, how it is filled, the field of the
// general record it comes from (none for a constant), and the legacy capacity of a
// text or the count of a run of bytes or words.
struct GeneralRule {
  std::size_t legacy;
  std::string_view legacy_name;
  GeneralRuleKind rule;
  std::size_t source;
  std::string_view source_name;
  std::size_t capacity = 0;
  std::uint16_t constant = 0;
  std::string_view constant_text = {};
};

// The characters kept of the two texts cut to 40, and the picture of the six times.
inline constexpr std::size_t kFirstCharacters = 40;
inline constexpr char kTimePicture[] = "hh:mm";

// The rules of the general block by legacy offset. Element 0 of a word table is the
// word at the table's own offset; kWords spreads elements 1 .. 5 over a five-word
// list. The block's two stretches that no rule writes, 1078 .. 1079 and
// 1090 .. 1289, lie between rows.
std::span<const GeneralRule> GeneralRules();

// The legacy bytes a rule owns: its whole field, stored characters or not.
constexpr std::size_t FieldSize(const GeneralRule& r) {
  switch (r.rule) {
    case GeneralRuleKind::kWord:
    case GeneralRuleKind::kConstantWord:
      return 2;
    case GeneralRuleKind::kLong:
      return 4;
    case GeneralRuleKind::kByte:
    case GeneralRuleKind::kFlag:
    case GeneralRuleKind::kConstantByte:
      return 1;
    case GeneralRuleKind::kBytes:
      return r.capacity;
    case GeneralRuleKind::kWords:
      return 2 * r.capacity;
    case GeneralRuleKind::kText:
    case GeneralRuleKind::kFirst40:
    case GeneralRuleKind::kTimeText:
    case GeneralRuleKind::kConstantText:
      return r.capacity + 1;
  }
  return 0;
}

// One past the last general-record byte a rule may read; 0 for a constant.
constexpr std::size_t SourceEnd(const GeneralRule& r) {
  switch (r.rule) {
    case GeneralRuleKind::kWord:
      return r.source + 2;
    case GeneralRuleKind::kLong:
    case GeneralRuleKind::kTimeText:
      return r.source + 4;
    case GeneralRuleKind::kByte:
    case GeneralRuleKind::kFlag:
      return r.source + 1;
    case GeneralRuleKind::kBytes:
      return r.source + r.capacity;
    case GeneralRuleKind::kWords:
      return r.source + 2 * (r.capacity + 1);
    case GeneralRuleKind::kText:
      return r.source + 1 + r.capacity;
    case GeneralRuleKind::kFirst40:
      return r.source + 1 + kFirstCharacters;
    case GeneralRuleKind::kConstantWord:
    case GeneralRuleKind::kConstantByte:
    case GeneralRuleKind::kConstantText:
      return 0;
  }
  return 0;
}

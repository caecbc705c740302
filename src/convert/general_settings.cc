/*
 * Fills the first 1341 bytes of the legacy configuration from the general record by running one
 * constant table of rules. ConvertGeneralSettings reads the record into the run's buffer, then
 * StoreGeneralBlock hands each row to ApplyRule, which copies, shortens, formats or sets a field
 * according to the row's kind. Both buffers belong to the run, so the record has to be in place
 * before StoreGeneralBlock is called. Two compile-time checks walk the same table: one holds the
 * rows to their offsets and bounds, the other holds the field names to those offsets.
 */
#include "convert/general_settings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "convert/input_records.h"
#include "platform/dos_file.h"
#include "runtime/failure_rule.h"
#include "runtime/run_buffers.h"
#include "runtime/write_at.h"
#include "support/counted_text.h"
#include "support/little_endian.h"
#include "support/time_date_text.h"

namespace {

namespace L = LegacyField;
namespace G = GeneralField;

using enum GeneralRuleKind;

// Fills the source column of constant rows. It is never used as an offset: ApplyRule ignores the
// source for constants, and SourceEnd gives 0 for them.
constexpr std::size_t kNoSource = 0;

// Rows run in legacy order, while their sources jump about: Text355 comes from 554, Text634 from
// 483. The numbers after the source name are the capacity or count, then the constant, so Word984
// has capacity 0 and stores 2. Where element 0 of a word table is wanted, it has a row of its own:
// Word600 takes element 0 of WordTable1355, and Words604 takes elements 1 to 5.
constexpr GeneralRule kGeneralRules[] = {
    {L::Word0, "Word0", kWord, G::Word3, "Word3"},
    {L::Word2, "Word2", kWord, G::Word5, "Word5"},
    {L::Word4, "Word4", kWord, G::Word9, "Word9"},
    {L::Word6, "Word6", kWord, G::Word11, "Word11"},
    {L::Text8, "Text8", kFirst40, G::Text13, "Text13", 70},
    {L::Text79, "Text79", kFirst40, G::Text84, "Text84", 70},
    {L::Text150, "Text150", kText, G::Text155, "Text155", 40},
    {L::Text191, "Text191", kText, G::Text196, "Text196", 40},
    {L::Text232, "Text232", kText, G::Text237, "Text237", 40},
    {L::Text273, "Text273", kText, G::Text278, "Text278", 40},
    {L::Text314, "Text314", kText, G::Text319, "Text319", 40},
    {L::Text355, "Text355", kText, G::Text554, "Text554", 66},
    {L::Text422, "Text422", kText, G::Text621, "Text621", 66},
    {L::Text489, "Text489", kText, G::Text688, "Text688", 66},
    {L::Word556, "Word556", kWord, G::Word1327, "Word1327"},
    {L::Word558, "Word558", kWord, G::Word1329, "Word1329"},
    {L::Word560, "Word560", kWord, G::Word1331, "Word1331"},
    {L::TimeText562, "TimeText562", kTimeText, G::Time1299, "Time1299", 5},
    {L::TimeText568, "TimeText568", kTimeText, G::Time1303, "Time1303", 5},
    {L::TimeText574, "TimeText574", kTimeText, G::Time1307, "Time1307", 5},
    {L::TimeText580, "TimeText580", kTimeText, G::Time1311, "Time1311", 5},
    {L::TimeText586, "TimeText586", kTimeText, G::Time1319, "Time1319", 5},
    {L::TimeText592, "TimeText592", kTimeText, G::Time1323, "Time1323", 5},
    {L::Word598, "Word598", kWord, G::WordTable1333, "WordTable1333"},
    {L::Word600, "Word600", kWord, G::WordTable1355, "WordTable1355"},
    {L::Word602, "Word602", kWord, G::WordTable1377, "WordTable1377"},
    {L::Words604, "Words604", kWords, G::WordTable1355, "WordTable1355", 5},
    {L::Words614, "Words614", kWords, G::WordTable1377, "WordTable1377", 5},
    {L::Word624, "Word624", kWord, G::Word1421, "Word1421"},
    {L::Word626, "Word626", kWord, G::Word1423, "Word1423"},
    {L::Word628, "Word628", kWord, G::Word1435, "Word1435"},
    {L::Bytes630, "Bytes630", kBytes, G::Bytes1425, "Bytes1425", 4},
    {L::Text634, "Text634", kText, G::Text483, "Text483", 70},
    {L::Text705, "Text705", kText, G::Text1236, "Text1236", 60},
    {L::Text766, "Text766", kText, G::Text1443, "Text1443", 35},
    {L::Byte802, "Byte802", kByte, G::Byte1527, "Byte1527"},
    {L::Byte803, "Byte803", kByte, G::Byte1528, "Byte1528"},
    {L::Flag804, "Flag804", kFlag, G::Byte1565, "Byte1565"},
    {L::Bytes805, "Bytes805", kBytes, G::Bytes1529, "Bytes1529", 9},
    {L::Byte814, "Byte814", kByte, G::Byte1547, "Byte1547"},
    {L::Word815, "Word815", kWord, G::Word1549, "Word1549"},
    {L::Word817, "Word817", kWord, G::Word1551, "Word1551"},
    {L::Word819, "Word819", kWord, G::Word1553, "Word1553"},
    {L::Word821, "Word821", kWord, G::Word1555, "Word1555"},
    {L::Word823, "Word823", kWord, G::Word1557, "Word1557"},
    {L::Long825, "Long825", kLong, G::Long1315, "Long1315"},
    {L::Bytes829, "Bytes829", kBytes, G::Bytes1540, "Bytes1540", 7},
    {L::Text836, "Text836", kText, G::Text1295, "Text1295", 3},
    {L::Word840, "Word840", kWord, G::Word1563, "Word1563"},
    {L::Text842, "Text842", kText, G::Text1023, "Text1023", 70},
    {L::Text913, "Text913", kText, G::Text1094, "Text1094", 70},
    {L::Word984, "Word984", kConstantWord, kNoSource, "", 0, 2},
    {L::ConnectText986, "ConnectText986", kConstantText, kNoSource, "", 40, 0, "CONNECT 4800"},
    {L::Text1027, "Text1027", kText, G::Text360, "Text360", 40},
    {L::Words1068, "Words1068", kWords, G::WordTable1333, "WordTable1333", 5},
    {L::Words1080, "Words1080", kWords, G::WordTable1399, "WordTable1399", 5},
    {L::Byte1290, "Byte1290", kConstantByte, kNoSource, "", 0, 0},
    {L::Text1291, "Text1291", kText, G::Text1479, "Text1479", 40},
    {L::Word1332, "Word1332", kConstantWord, kNoSource, "", 0, 0},
    {L::Word1334, "Word1334", kConstantWord, kNoSource, "", 0, 0},
    {L::Byte1336, "Byte1336", kByte, G::Byte1559, "Byte1559"},
    {L::Byte1337, "Byte1337", kByte, G::Byte1560, "Byte1560"},
    {L::Word1338, "Word1338", kWord, G::Word1437, "Word1437"},
    {L::Byte1340, "Byte1340", kConstantByte, kNoSource, "", 0, 0},
};

// The rules, in order, cover the general block byte for byte, leaving only the two
// stretches that no rule writes, 1078 .. 1079 and 1090 .. 1289; no rule reads past
// the last byte read, 1565, or a word table past element 5.
constexpr bool RulesTileTheGeneralBlock() {
  std::size_t next = kGeneralBlockOffset;
  for (const GeneralRule& r : kGeneralRules) {
    // Steps over a stretch that no rule writes once the preceding row ends at its start: Words1068
    // ends at 1068 + 10 = 1078, so the next row must begin at 1080; Words1080 ends at 1090, so the
    // next must begin at 1290.
    if (next == 1078 || next == 1090) next = next == 1078 ? 1080 : 1290;
    // Catches a gap, an overlap or a row out of order alike, since each row must begin where the
    // one before it ended.
    if (r.legacy != next) return false;
    if (SourceEnd(r) > G::Byte1565 + 1) return false;
    if (r.rule == kWords && r.capacity != 5) return false;
    if (r.rule == kConstantText && r.constant_text.size() > r.capacity) return false;
    next += FieldSize(r);
  }
  // The loop cannot notice rows missing from the end; this comparison does. Byte1340 brings the
  // total to 1341.
  return next == kGeneralBlockOffset + kGeneralBlockSize;
}
static_assert(RulesTileTheGeneralBlock());

// A field's name is its kind followed by its decimal offset: "Word3", "WordTable1333".
constexpr bool NamedByKindAndOffset(std::string_view name, std::string_view kind,
                                    std::size_t offset) {
  // A bare kind is refused, as it would otherwise read as offset 0. For "WordTable1333" with kind
  // "Word" the rest starts with a T, so the digit test below turns it down.
  if (!name.starts_with(kind) || name.size() == kind.size()) return false;
  std::size_t value = 0;
  for (char c : name.substr(kind.size())) {
    if (c < '0' || c > '9') return false;
    value = 10 * value + static_cast<std::size_t>(c - '0');
  }
  return value == offset;
}

// Several rules share a kind, because the name describes the legacy field and not how it is
// filled: a constant word is still "Word", and a text cut to 40 characters is still "Text".
constexpr std::string_view LegacyKind(GeneralRuleKind rule) {
  switch (rule) {
    case kWord:
    case kConstantWord:
      return "Word";
    case kLong:
      return "Long";
    case kByte:
    case kConstantByte:
      return "Byte";
    case kBytes:
      return "Bytes";
    case kText:
    case kFirst40:
      return "Text";
    case kTimeText:
      return "TimeText";
    case kFlag:
      return "Flag";
    case kWords:
      return "Words";
    case kConstantText:
      return "ConnectText";
  }
  return "";
}

// Every row's names agree with its offsets and its rule, so a listing made from the
// names says where the conversion reads and writes; a constant names no source.
constexpr bool RulesNameTheirFields() {
  for (const GeneralRule& r : kGeneralRules) {
    if (!NamedByKindAndOffset(r.legacy_name, LegacyKind(r.rule), r.legacy)) return false;
    // Stays false for a rule without a case below, so a new kind fails the check until its naming
    // is settled here.
    bool named = false;
    switch (r.rule) {
      case kWord:
        // A single word may also be element 0 of a table, which lies at the table's own offset, as
        // Word598 takes it from WordTable1333.
        named = NamedByKindAndOffset(r.source_name, "Word", r.source) ||
                NamedByKindAndOffset(r.source_name, "WordTable", r.source);
        break;
      case kLong:
        named = NamedByKindAndOffset(r.source_name, "Long", r.source);
        break;
      case kByte:
      case kFlag:
        named = NamedByKindAndOffset(r.source_name, "Byte", r.source);
        break;
      case kBytes:
        named = NamedByKindAndOffset(r.source_name, "Bytes", r.source);
        break;
      case kText:
      case kFirst40:
        named = NamedByKindAndOffset(r.source_name, "Text", r.source);
        break;
      case kTimeText:
        named = NamedByKindAndOffset(r.source_name, "Time", r.source);
        break;
      case kWords:
        named = NamedByKindAndOffset(r.source_name, "WordTable", r.source);
        break;
      case kConstantWord:
      case kConstantByte:
      case kConstantText:
        named = r.source_name.empty();
        break;
    }
    if (!named) return false;
  }
  return true;
}
static_assert(RulesNameTheirFields());

// Runs one row. `source` must reach SourceEnd(r) and `legacy` must cover the row's whole field;
// the tiling check above establishes those offsets for rows of kGeneralRules only.
void ApplyRule(const GeneralRule& r, std::span<const std::uint8_t> source,
               std::span<std::uint8_t> legacy) {
  switch (r.rule) {
    case kWord:
      PutWord(legacy, r.legacy, GetWord(source, r.source));
      break;
    case kLong:
      PutLong(legacy, r.legacy, GetLong(source, r.source));
      break;
    case kByte:
      PutByte(legacy, r.legacy, GetByte(source, r.source));
      break;
    case kBytes:
      for (std::size_t i = 0; i < r.capacity; ++i)
        PutByte(legacy, r.legacy + i, GetByte(source, r.source + i));
      break;
    case kText:
      StoreText(legacy, r.legacy, r.capacity, source, r.source);
      break;
    case kFirst40:
      // Narrows the limit, not the field: Text8 passes min(70, 40) = 40, yet FieldSize still
      // counts 71 bytes, so Text79 follows at 8 + 71.
      StoreText(legacy, r.legacy, std::min(r.capacity, kFirstCharacters), source, r.source);
      break;
    case kTimeText:
      StoreText(legacy, r.legacy, r.capacity,
                TimeToText(TextOf(kTimePicture), GetLong(source, r.source)));
      break;
    case kFlag:
      // Every nonzero byte becomes 1, so a source byte of 255 is stored as 1 and not copied.
      PutByte(legacy, r.legacy, GetByte(source, r.source) != 0 ? 1 : 0);
      break;
    // Words604 from WordTable1355 copies the word at 1357 to 604 for j = 1 and the word at 1365 to
    // 612 for j = 5; the word at 1355 is left to Word600.
    case kWords:
      // Element j of the table lies at its offset + 2j; element j of the list at
      // the list's offset + 2(j - 1).
      for (std::size_t j = 1; j <= r.capacity; ++j)
        PutWord(legacy, r.legacy + 2 * (j - 1), GetWord(source, r.source + 2 * j));
      break;
    case kConstantWord:
      PutWord(legacy, r.legacy, r.constant);
      break;
    case kConstantByte:
      PutByte(legacy, r.legacy, static_cast<std::uint8_t>(r.constant));
      break;
    case kConstantText:
      StoreText(legacy, r.legacy, r.capacity, TextOf(r.constant_text));
      break;
  }
}

}  // namespace

std::span<const GeneralRule> GeneralRules() { return kGeneralRules; }

void StoreGeneralBlock() {
  std::span<const std::uint8_t> source = GeneralRecordBytes();
  // Rules index from the start of this subspan, while the table is checked against record offsets;
  // the two agree because kGeneralBlockOffset is 0.
  std::span<std::uint8_t> general_block =
      LegacyConfigBytes().subspan(kGeneralBlockOffset, kGeneralBlockSize);
  for (const GeneralRule& r : kGeneralRules) ApplyRule(r, source, general_block);
}

void ConvertGeneralSettings() {
  WriteAt(2, 24, TextOf("Reading : TarvaCFG.Dat"));
  DosFile file;
  CheckIo(DosOpen(file, "TarvaCFG.Dat"));
  // One request for the whole record into the zeroed buffer: a shorter file leaves
  // the rest zero, and nothing after the first 2084 bytes is read.
  CheckIo(DosRead(file, GeneralRecordBytes()));
  CheckIo(DosClose(file));
  StoreGeneralBlock();
}

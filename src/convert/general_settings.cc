#include "convert/general_settings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "convert/input_records.h"
#include "driver/failure_rule.h"
#include "driver/run_buffers.h"
#include "driver/write_at.h"
#include "platform/dos_file.h"
#include "support/counted_text.h"
#include "support/little_endian.h"
#include "support/time_date_text.h"

namespace {

namespace L = LegacyField;
namespace G = GeneralField;

// How a legacy field is filled.
enum class Rule {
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
// general record it comes from, and the legacy capacity of a text or the count of a
// run of bytes or words.
struct GeneralRule {
  std::size_t legacy;
  Rule rule;
  std::size_t source;
  std::size_t capacity = 0;
  std::uint16_t constant = 0;
  std::string_view constant_text = {};
};

constexpr std::size_t kNoSource = 0;
constexpr std::size_t kFirstCharacters = 40;
constexpr char kTimePicture[] = "hh:mm";

// The general block by legacy offset. Element 0 of a word table is the word at the
// table's own offset; kWords spreads elements 1 .. 5 over a five-word list.
constexpr GeneralRule kGeneralRules[] = {
    {L::Word0, Rule::kWord, G::Word3},
    {L::Word2, Rule::kWord, G::Word5},
    {L::Word4, Rule::kWord, G::Word9},
    {L::Word6, Rule::kWord, G::Word11},
    {L::Text8, Rule::kFirst40, G::Text13, 70},
    {L::Text79, Rule::kFirst40, G::Text84, 70},
    {L::Text150, Rule::kText, G::Text155, 40},
    {L::Text191, Rule::kText, G::Text196, 40},
    {L::Text232, Rule::kText, G::Text237, 40},
    {L::Text273, Rule::kText, G::Text278, 40},
    {L::Text314, Rule::kText, G::Text319, 40},
    {L::Text355, Rule::kText, G::Text554, 66},
    {L::Text422, Rule::kText, G::Text621, 66},
    {L::Text489, Rule::kText, G::Text688, 66},
    {L::Word556, Rule::kWord, G::Word1327},
    {L::Word558, Rule::kWord, G::Word1329},
    {L::Word560, Rule::kWord, G::Word1331},
    {L::TimeText562, Rule::kTimeText, G::Time1299, 5},
    {L::TimeText568, Rule::kTimeText, G::Time1303, 5},
    {L::TimeText574, Rule::kTimeText, G::Time1307, 5},
    {L::TimeText580, Rule::kTimeText, G::Time1311, 5},
    {L::TimeText586, Rule::kTimeText, G::Time1319, 5},
    {L::TimeText592, Rule::kTimeText, G::Time1323, 5},
    {L::Word598, Rule::kWord, G::WordTable1333},
    {L::Word600, Rule::kWord, G::WordTable1355},
    {L::Word602, Rule::kWord, G::WordTable1377},
    {L::Words604, Rule::kWords, G::WordTable1355, 5},
    {L::Words614, Rule::kWords, G::WordTable1377, 5},
    {L::Word624, Rule::kWord, G::Word1421},
    {L::Word626, Rule::kWord, G::Word1423},
    {L::Word628, Rule::kWord, G::Word1435},
    {L::Bytes630, Rule::kBytes, G::Bytes1425, 4},
    {L::Text634, Rule::kText, G::Text483, 70},
    {L::Text705, Rule::kText, G::Text1236, 60},
    {L::Text766, Rule::kText, G::Text1443, 35},
    {L::Byte802, Rule::kByte, G::Byte1527},
    {L::Byte803, Rule::kByte, G::Byte1528},
    {L::Flag804, Rule::kFlag, G::Byte1565},
    {L::Bytes805, Rule::kBytes, G::Bytes1529, 9},
    {L::Byte814, Rule::kByte, G::Byte1547},
    {L::Word815, Rule::kWord, G::Word1549},
    {L::Word817, Rule::kWord, G::Word1551},
    {L::Word819, Rule::kWord, G::Word1553},
    {L::Word821, Rule::kWord, G::Word1555},
    {L::Word823, Rule::kWord, G::Word1557},
    {L::Long825, Rule::kLong, G::Long1315},
    {L::Bytes829, Rule::kBytes, G::Bytes1540, 7},
    {L::Text836, Rule::kText, G::Text1295, 3},
    {L::Word840, Rule::kWord, G::Word1563},
    {L::Text842, Rule::kText, G::Text1023, 70},
    {L::Text913, Rule::kText, G::Text1094, 70},
    {L::Word984, Rule::kConstantWord, kNoSource, 0, 2},
    {L::ConnectText986, Rule::kConstantText, kNoSource, 40, 0, "CONNECT 4800"},
    {L::Text1027, Rule::kText, G::Text360, 40},
    {L::Words1068, Rule::kWords, G::WordTable1333, 5},
    {L::Words1080, Rule::kWords, G::WordTable1399, 5},
    {L::Byte1290, Rule::kConstantByte, kNoSource, 0, 0},
    {L::Text1291, Rule::kText, G::Text1479, 40},
    {L::Word1332, Rule::kConstantWord, kNoSource, 0, 0},
    {L::Word1334, Rule::kConstantWord, kNoSource, 0, 0},
    {L::Byte1336, Rule::kByte, G::Byte1559},
    {L::Byte1337, Rule::kByte, G::Byte1560},
    {L::Word1338, Rule::kWord, G::Word1437},
    {L::Byte1340, Rule::kConstantByte, kNoSource, 0, 0},
};

// The legacy bytes a rule owns: its whole field, stored characters or not.
constexpr std::size_t FieldSize(const GeneralRule& r) {
  switch (r.rule) {
    case Rule::kWord:
    case Rule::kConstantWord:
      return 2;
    case Rule::kLong:
      return 4;
    case Rule::kByte:
    case Rule::kFlag:
    case Rule::kConstantByte:
      return 1;
    case Rule::kBytes:
      return r.capacity;
    case Rule::kWords:
      return 2 * r.capacity;
    case Rule::kText:
    case Rule::kFirst40:
    case Rule::kTimeText:
    case Rule::kConstantText:
      return r.capacity + 1;
  }
  return 0;
}

// One past the last general-record byte a rule may read.
constexpr std::size_t SourceEnd(const GeneralRule& r) {
  switch (r.rule) {
    case Rule::kWord:
      return r.source + 2;
    case Rule::kLong:
    case Rule::kTimeText:
      return r.source + 4;
    case Rule::kByte:
    case Rule::kFlag:
      return r.source + 1;
    case Rule::kBytes:
      return r.source + r.capacity;
    case Rule::kWords:
      return r.source + 2 * (r.capacity + 1);
    case Rule::kText:
      return r.source + 1 + r.capacity;
    case Rule::kFirst40:
      return r.source + 1 + kFirstCharacters;
    case Rule::kConstantWord:
    case Rule::kConstantByte:
    case Rule::kConstantText:
      return 0;
  }
  return 0;
}

// The rules, in order, cover the general block byte for byte, leaving only the two
// stretches that no rule writes, 1078 .. 1079 and 1090 .. 1289; no rule reads past
// the last byte read, 1565, or a word table past element 5.
constexpr bool RulesTileTheGeneralBlock() {
  std::size_t next = kGeneralBlockOffset;
  for (const GeneralRule& r : kGeneralRules) {
    if (next == 1078 || next == 1090) next = next == 1078 ? 1080 : 1290;
    if (r.legacy != next) return false;
    if (SourceEnd(r) > G::Byte1565 + 1) return false;
    if (r.rule == Rule::kWords && r.capacity != 5) return false;
    if (r.rule == Rule::kConstantText && r.constant_text.size() > r.capacity) return false;
    next += FieldSize(r);
  }
  return next == kGeneralBlockOffset + kGeneralBlockSize;
}
static_assert(RulesTileTheGeneralBlock());

void ApplyRule(const GeneralRule& r, std::span<const std::uint8_t> source,
               std::span<std::uint8_t> legacy) {
  switch (r.rule) {
    case Rule::kWord:
      PutWord(legacy, r.legacy, GetWord(source, r.source));
      break;
    case Rule::kLong:
      PutLong(legacy, r.legacy, GetLong(source, r.source));
      break;
    case Rule::kByte:
      PutByte(legacy, r.legacy, GetByte(source, r.source));
      break;
    case Rule::kBytes:
      for (std::size_t i = 0; i < r.capacity; ++i)
        PutByte(legacy, r.legacy + i, GetByte(source, r.source + i));
      break;
    case Rule::kText:
      StoreText(legacy, r.legacy, r.capacity, source, r.source);
      break;
    case Rule::kFirst40:
      StoreText(legacy, r.legacy, std::min(r.capacity, kFirstCharacters), source, r.source);
      break;
    case Rule::kTimeText:
      StoreText(legacy, r.legacy, r.capacity,
                TimeToText(TextOf(kTimePicture), GetLong(source, r.source)));
      break;
    case Rule::kFlag:
      PutByte(legacy, r.legacy, GetByte(source, r.source) != 0 ? 1 : 0);
      break;
    case Rule::kWords:
      // Element j of the table lies at its offset + 2j; element j of the list at
      // the list's offset + 2(j - 1).
      for (std::size_t j = 1; j <= r.capacity; ++j)
        PutWord(legacy, r.legacy + 2 * (j - 1), GetWord(source, r.source + 2 * j));
      break;
    case Rule::kConstantWord:
      PutWord(legacy, r.legacy, r.constant);
      break;
    case Rule::kConstantByte:
      PutByte(legacy, r.legacy, static_cast<std::uint8_t>(r.constant));
      break;
    case Rule::kConstantText:
      StoreText(legacy, r.legacy, r.capacity, TextOf(r.constant_text));
      break;
  }
}

}  // namespace

void StoreGeneralBlock() {
  std::span<const std::uint8_t> source = GeneralRecordBytes();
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

// SPDX-License-Identifier: MIT
#include "rules/general_settings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "rules/counted_text.h"
#include "rules/input_records.h"
#include "rules/little_endian.h"
#include "rules/time_date_text.h"

namespace {

using enum GeneralRuleKind;

constexpr std::size_t kNoSource = 0;

// The general block, in the order of the layout in legacy_layout.h: where each
// stretch lies in Config.Bbs, how it is filled, and from where in the general record
// (input_records.h). COUNT is a text's capacity, or the number of bytes or words of
// a run; CONSTANT the value a constant stores.
// clang-format off
constexpr GeneralRule kGeneralRules[] = {
//   LEGACY  RULE KIND        SOURCE     COUNT  CONSTANT
    {0,      kWord,           3},
    {2,      kWord,           5},
    {4,      kWord,           9},
    {6,      kWord,           11},
    {8,      kFirst40,        13,        70},
    {79,     kFirst40,        84,        70},
    {150,    kText,           155,       40},
    {191,    kText,           196,       40},
    {232,    kText,           237,       40},
    {273,    kText,           278,       40},
    {314,    kText,           319,       40},
    {355,    kText,           554,       66},
    {422,    kText,           621,       66},
    {489,    kText,           688,       66},
    {556,    kWord,           1327},
    {558,    kWord,           1329},
    {560,    kWord,           1331},
    {562,    kTimeAsText,       1299,      5},
    {568,    kTimeAsText,       1303,      5},
    {574,    kTimeAsText,       1307,      5},
    {580,    kTimeAsText,       1311,      5},
    {586,    kTimeAsText,       1319,      5},
    {592,    kTimeAsText,       1323,      5},
    {598,    kWordTableHead,  1333},
    {600,    kWordTableHead,  1355},
    {602,    kWordTableHead,  1377},
    {604,    kWords,          1355,      5},
    {614,    kWords,          1377,      5},
    {624,    kWord,           1421},
    {626,    kWord,           1423},
    {628,    kWord,           1435},
    {630,    kBytes,          1425,      4},
    {634,    kText,           483,       70},
    {705,    kText,           1236,      60},
    {766,    kText,           1443,      35},
    {802,    kByte,           1527},
    {803,    kByte,           1528},
    {804,    kFlag,           1565},
    {805,    kBytes,          1529,      9},
    {814,    kByte,           1547},
    {815,    kWord,           1549},
    {817,    kWord,           1551},
    {819,    kWord,           1553},
    {821,    kWord,           1555},
    {823,    kWord,           1557},
    {825,    kLong,           1315},
    {829,    kBytes,          1540,      7},
    {836,    kText,           1295,      3},
    {840,    kWord,           1563},
    {842,    kText,           1023,      70},
    {913,    kText,           1094,      70},
    {984,    kConstantWord,   kNoSource, 0,     2},
    {986,    kConstantText,   kNoSource, 40,    0, "CONNECT 4800"},
    {1027,   kText,           360,       40},
    {1068,   kWords,          1333,      5},
    {1078,   kUnwritten,      kNoSource, 2},
    {1080,   kWords,          1399,      5},
    {1090,   kUnwritten,      kNoSource, 200},
    {1290,   kConstantByte,   kNoSource, 0,     0},
    {1291,   kText,           1479,      40},
    {1332,   kConstantWord,   kNoSource, 0,     0},
    {1334,   kConstantWord,   kNoSource, 0,     0},
    {1336,   kByte,           1559},
    {1337,   kByte,           1560},
    {1338,   kWord,           1437},
    {1340,   kConstantByte,   kNoSource, 0,     0},
};
// clang-format on

// The rules, in order, cover the general block byte for byte; the two stretches
// that no rule writes are rows of their own. No rule reads outside the bytes of the
// general record that the conversion reads, or a word table past element 5, and a
// rule without a source says so.
constexpr bool RulesTileTheGeneralBlock() {
  std::size_t next = kGeneralBlockOffset;
  for (const GeneralRule& r : kGeneralRules) {
    if (r.legacy != next) return false;
    if (SourceSize(r) == 0 && r.source != kNoSource) return false;
    if (SourceStart(r) + SourceSize(r) > kGeneralRecordBytesRead) return false;
    if (r.kind == kWords && r.count != 5) return false;
    if (r.kind == kTimeAsText && r.count != std::string_view(kLegacyTimePicture).size())
      return false;
    if (r.kind == kConstantText && r.constant_text.size() > r.count) return false;
    next += FieldSize(r);
  }
  return next == kGeneralBlockOffset + kGeneralBlockSize;
}
static_assert(RulesTileTheGeneralBlock());

void ApplyRule(const GeneralRule& r, std::span<const std::uint8_t> source,
               std::span<std::uint8_t> legacy) {
  switch (r.kind) {
    case kWord:
    case kWordTableHead:
      PutWord(legacy, r.legacy, GetWord(source, r.source));
      break;
    case kLong:
      PutLong(legacy, r.legacy, GetLong(source, r.source));
      break;
    case kByte:
      PutByte(legacy, r.legacy, GetByte(source, r.source));
      break;
    case kBytes:
      for (std::size_t i = 0; i < r.count; ++i)
        PutByte(legacy, r.legacy + i, GetByte(source, r.source + i));
      break;
    case kText:
      StoreText(legacy, r.legacy, r.count, source, r.source);
      break;
    case kFirst40:
      StoreText(legacy, r.legacy, CharactersStored(r), source, r.source);
      break;
    case kTimeAsText:
      StoreText(legacy, r.legacy, r.count,
                TimeToText(TextOf(kLegacyTimePicture), GetLong(source, r.source)));
      break;
    case kFlag:
      PutByte(legacy, r.legacy, GetByte(source, r.source) != 0 ? 1 : 0);
      break;
    case kWords:
      // Element j of the table lies at its offset + 2j; element j of the list at
      // the list's offset + 2(j - 1).
      for (std::size_t j = 1; j <= r.count; ++j)
        PutWord(legacy, r.legacy + 2 * (j - 1), GetWord(source, r.source + 2 * j));
      break;
    case kConstantWord:
      PutWord(legacy, r.legacy, r.constant);
      break;
    case kConstantByte:
      PutByte(legacy, r.legacy, static_cast<std::uint8_t>(r.constant));
      break;
    case kConstantText:
      StoreText(legacy, r.legacy, r.count, TextOf(r.constant_text));
      break;
    case kUnwritten:
      break;
  }
}

}  // namespace

std::string LegacyFieldName(const GeneralRule& r) {
  return FieldName(TraitsOf(r.kind).legacy_field, r.legacy);
}

std::string SourceFieldName(const GeneralRule& r) {
  return FieldName(TraitsOf(r.kind).source_field, r.source);
}

std::span<const GeneralRule> GeneralRules() { return kGeneralRules; }

std::size_t SourceTextRoom(const GeneralRule& r) {
  std::size_t next = kGeneralRecordBytesRead;
  for (const GeneralRule& other : kGeneralRules)
    if (SourceSize(other) > 0 && SourceStart(other) > r.source)
      next = std::min(next, SourceStart(other));
  return next - r.source - 1;
}

void StoreGeneralFields(std::span<const std::uint8_t> general, std::span<std::uint8_t> block) {
  for (const GeneralRule& r : kGeneralRules) ApplyRule(r, general, block);
}

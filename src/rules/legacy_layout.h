// SPDX-License-Identifier: MIT
// The legacy configuration record, Config.Bbs: one record of 9711 bytes (0x25EF), no
// header and nothing after the last field. Integers are little-endian (word 16 bits,
// long 32 bits signed) and fields follow each other with no alignment, so words and
// longs may start at odd offsets. A text field of capacity N is a length byte and N
// characters (N + 1 bytes); the characters after the stored length are 0, because
// the record starts as all zeros and nothing writes outside its own field.
//
//   OFFSET        SIZE  REGION
//   0    .. 1340  1341  general block, filled from the general settings
//   1341 .. 1910   570  event table: 30 LegacyEventEntry of 19 bytes
//   1911 .. 9710  7800  message area table: 200 LegacyMessageAreaEntry of 39 bytes
//
// Entry n (from 1) of each table comes from record n of its input file.
//
// General block. The fields have no names of their own; each is named by its kind
// and its decimal offset. The rule table of the general settings conversion
// (general_settings.cc) has one row for each line, the two stretches never written
// included.
//
//   OFFSET  HEX    SIZE  NAME            DESCRIPTION
//   0       0x000     2  Word0           word
//   2       0x002     2  Word2           word
//   4       0x004     2  Word4           word
//   6       0x006     2  Word6           word
//   8       0x008    71  Text8           text, capacity 70 (at most 40 stored)
//   79      0x04F    71  Text79          text, capacity 70 (at most 40 stored)
//   150     0x096    41  Text150         text, capacity 40
//   191     0x0BF    41  Text191         text, capacity 40
//   232     0x0E8    41  Text232         text, capacity 40
//   273     0x111    41  Text273         text, capacity 40
//   314     0x13A    41  Text314         text, capacity 40
//   355     0x163    67  Text355         text, capacity 66
//   422     0x1A6    67  Text422         text, capacity 66
//   489     0x1E9    67  Text489         text, capacity 66
//   556     0x22C     2  Word556         word
//   558     0x22E     2  Word558         word
//   560     0x230     2  Word560         word
//   562     0x232     6  TimeText562     text, capacity 5: a time of day as "hh:mm"
//   568     0x238     6  TimeText568     text, capacity 5: "hh:mm"
//   574     0x23E     6  TimeText574     text, capacity 5: "hh:mm"
//   580     0x244     6  TimeText580     text, capacity 5: "hh:mm"
//   586     0x24A     6  TimeText586     text, capacity 5: "hh:mm"
//   592     0x250     6  TimeText592     text, capacity 5: "hh:mm"
//   598     0x256     2  Word598         word
//   600     0x258     2  Word600         word
//   602     0x25A     2  Word602         word
//   604     0x25C    10  Words604        5 words
//   614     0x266    10  Words614        5 words
//   624     0x270     2  Word624         word
//   626     0x272     2  Word626         word
//   628     0x274     2  Word628         word
//   630     0x276     4  Bytes630        4 bytes
//   634     0x27A    71  Text634         text, capacity 70
//   705     0x2C1    61  Text705         text, capacity 60
//   766     0x2FE    36  Text766         text, capacity 35
//   802     0x322     1  Byte802         byte
//   803     0x323     1  Byte803         byte
//   804     0x324     1  Flag804         byte, 0 or 1
//   805     0x325     9  Bytes805        9 bytes
//   814     0x32E     1  Byte814         byte
//   815     0x32F     2  Word815         word
//   817     0x331     2  Word817         word
//   819     0x333     2  Word819         word
//   821     0x335     2  Word821         word
//   823     0x337     2  Word823         word
//   825     0x339     4  Long825         long
//   829     0x33D     7  Bytes829        7 bytes
//   836     0x344     4  Text836         text, capacity 3
//   840     0x348     2  Word840         word
//   842     0x34A    71  Text842         text, capacity 70
//   913     0x391    71  Text913         text, capacity 70
//   984     0x3D8     2  Word984         word, always 2
//   986     0x3DA    41  ConnectText986  text, capacity 40, always "CONNECT 4800"
//   1027    0x403    41  Text1027        text, capacity 40
//   1068    0x42C    10  Words1068       5 words
//   1078    0x436     2                  never written: 0
//   1080    0x438    10  Words1080       5 words
//   1090    0x442   200                  never written: 0 (1090 .. 1289)
//   1290    0x50A     1  Byte1290        byte, always 0
//   1291    0x50B    41  Text1291        text, capacity 40
//   1332    0x534     2  Word1332        word, always 0
//   1334    0x536     2  Word1334        word, always 0
//   1336    0x538     1  Byte1336        byte
//   1337    0x539     1  Byte1337        byte
//   1338    0x53A     2  Word1338        word
//   1340    0x53C     1  Byte1340        byte, always 0
//
// LegacyEventEntry, 19 bytes, entry n at 1341 + 19 (n - 1), and
// LegacyMessageAreaEntry, 39 bytes, entry n at 1911 + 39 (n - 1): their field
// tables are below.
//
// AreaGroup, 6 bytes, of the same form in the message area record and its entry:
//
//   OFFSET  SIZE  NAME        DESCRIPTION
//   0          2  GroupWord   word
//   2          4  GroupBytes  4 bytes, indexed 1 to 4
#pragma once

#include <cstddef>

#include "rules/table_fields.h"

inline constexpr std::size_t kLegacyRecordSize = 9711;
inline constexpr std::size_t kGeneralBlockOffset = 0;
inline constexpr std::size_t kGeneralBlockSize = 1341;
inline constexpr std::size_t kEventTableOffset = 1341;
inline constexpr std::size_t kEventEntryCount = 30;
inline constexpr std::size_t kEventEntrySize = 19;
inline constexpr std::size_t kMessageAreaTableOffset = 1911;
inline constexpr std::size_t kMessageAreaEntryCount = 200;
inline constexpr std::size_t kMessageAreaEntrySize = 39;

static_assert(kGeneralBlockOffset + kGeneralBlockSize == kEventTableOffset);
static_assert(kEventTableOffset + kEventEntryCount * kEventEntrySize == kMessageAreaTableOffset);
static_assert(kMessageAreaTableOffset + kMessageAreaEntryCount * kMessageAreaEntrySize ==
              kLegacyRecordSize);
static_assert(kLegacyRecordSize == 0x25EF);

// A time of day in the record is a text of this picture: the six times of the
// general block and the start time of each event.
inline constexpr char kLegacyTimePicture[] = "hh:mm";

namespace AreaGroup {
inline constexpr std::size_t GroupWord = 0;
inline constexpr std::size_t GroupBytes = 2;
inline constexpr std::size_t GroupByteCount = 4;
inline constexpr std::size_t Size = 6;
}  // namespace AreaGroup

// The fields of one entry of the event table.
namespace LegacyEventEntry {
using enum FieldKind;
// clang-format off
inline constexpr EntryField kFields[] = {
//   OFFSET SIZE KIND   NAME
    {0,     1,   kByte, "Status"},
    {1,     6,   kText, "StartTimeText"},  // the start time as "hh:mm"
    {7,     1,   kByte, "EventByte1"},
    {8,     1,   kByte, "EventByte2"},
    {9,     1,   kByte, "EventByte3"},
    {10,    9,   kText, "EventDateText"},  // the event's date as "mm/dd/yy"
};
// clang-format on
inline constexpr std::size_t StartTimeText = FieldNamed(kFields, "StartTimeText").offset;
inline constexpr std::size_t StartTimeCapacity = TextCapacity(FieldNamed(kFields, "StartTimeText"));
inline constexpr std::size_t EventDateText = FieldNamed(kFields, "EventDateText").offset;
inline constexpr std::size_t EventDateCapacity = TextCapacity(FieldNamed(kFields, "EventDateText"));
}  // namespace LegacyEventEntry

static_assert(FieldsTile(LegacyEventEntry::kFields, kEventEntrySize));
static_assert(LegacyEventEntry::StartTimeCapacity == sizeof kLegacyTimePicture - 1);

// The fields of one entry of the message area table: the record's groups 1, 2 and 4
// become its three.
namespace LegacyMessageAreaEntry {
using enum FieldKind;
// clang-format off
inline constexpr EntryField kFields[] = {
//   OFFSET SIZE KIND    NAME
    {0,     17,  kText,  "Name"},
    {17,    1,   kByte,  "AreaByte1"},
    {18,    1,   kByte,  "AreaByte2"},
    {19,    1,   kByte,  "AreaByte3"},
    {20,    1,   kByte,  "AreaByte4"},
    {21,    6,   kGroup, "Groups[1]"},
    {27,    6,   kGroup, "Groups[2]"},
    {33,    6,   kGroup, "Groups[3]"},
};
// clang-format on
inline constexpr std::size_t Name = FieldNamed(kFields, "Name").offset;
inline constexpr std::size_t NameCapacity = TextCapacity(FieldNamed(kFields, "Name"));
}  // namespace LegacyMessageAreaEntry

static_assert(FieldsTile(LegacyMessageAreaEntry::kFields, kMessageAreaEntrySize));
static_assert(FieldNamed(LegacyMessageAreaEntry::kFields, "Groups[1]").size == AreaGroup::Size);

// Where entry `number` (from 1) of each table begins in LegacyConfig.
constexpr std::size_t EventEntryOffset(std::size_t number) {
  return kEventTableOffset + kEventEntrySize * (number - 1);
}
constexpr std::size_t MessageAreaEntryOffset(std::size_t number) {
  return kMessageAreaTableOffset + kMessageAreaEntrySize * (number - 1);
}

static_assert(EventEntryOffset(30) == 0x764 && MessageAreaEntryOffset(1) == 0x777);
static_assert(MessageAreaEntryOffset(200) == 9672);

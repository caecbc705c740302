// SPDX-License-Identifier: MIT
// The records of the board's four input files, as far as the conversion reads them.
// Integers are little-endian and unaligned; a text is a length byte followed by its
// characters. Every record is read whole into a buffer zeroed just before, so the
// bytes that a short file does not deliver read as zeros.
//
// GeneralRecord: the first 2084 bytes of TarvaCFG.Dat, one record. Its fields have
// no names of their own; each is named by its kind and its decimal offset. A text
// followed directly by the next field read is given the distance to it as its size;
// the four texts marked "at most" are followed by bytes that are never read. The
// rule table of the general settings conversion (general_settings.cc) says, row by
// row, which of these fields each legacy field comes from.
//
//   OFFSET  HEX    SIZE  NAME           DESCRIPTION
//   3       0x003     2  Word3          word
//   5       0x005     2  Word5          word
//   9       0x009     2  Word9          word
//   11      0x00B     2  Word11         word
//   13      0x00D    71  Text13         text, capacity 70
//   84      0x054    71  Text84         text, capacity 70
//   155     0x09B    41  Text155        text, capacity 40
//   196     0x0C4    41  Text196        text, capacity 40
//   237     0x0ED    41  Text237        text, capacity 40
//   278     0x116    41  Text278        text, capacity 40
//   319     0x13F    41  Text319        text, capacity 40
//   360     0x168        Text360        text, at most 40 characters read
//   483     0x1E3    71  Text483        text, capacity 70
//   554     0x22A    67  Text554        text, capacity 66
//   621     0x26D    67  Text621        text, capacity 66
//   688     0x2B0        Text688        text, at most 66 characters read
//   1023    0x3FF    71  Text1023       text, capacity 70
//   1094    0x446        Text1094       text, at most 70 characters read
//   1236    0x4D4    59  Text1236       text, capacity 58
//   1295    0x50F     4  Text1295       text, capacity 3
//   1299    0x513     4  Time1299       time of day (long seconds after midnight, -1 none)
//   1303    0x517     4  Time1303       time of day
//   1307    0x51B     4  Time1307       time of day
//   1311    0x51F     4  Time1311       time of day
//   1315    0x523     4  Long1315       long
//   1319    0x527     4  Time1319       time of day
//   1323    0x52B     4  Time1323       time of day
//   1327    0x52F     2  Word1327       word
//   1329    0x531     2  Word1329       word
//   1331    0x533     2  Word1331       word
//   1333    0x535    22  WordTable1333  11 words, elements 0 .. 10 (0 .. 5 read)
//   1355    0x54B    22  WordTable1355  11 words (0 .. 5 read)
//   1377    0x561    22  WordTable1377  11 words (0 .. 5 read)
//   1399    0x577    22  WordTable1399  11 words (1 .. 5 read)
//   1421    0x58D     2  Word1421       word
//   1423    0x58F     2  Word1423       word
//   1425    0x591     4  Bytes1425      4 bytes
//   1435    0x59B     2  Word1435       word
//   1437    0x59D     2  Word1437       word
//   1443    0x5A3    36  Text1443       text, capacity 35
//   1479    0x5C7        Text1479       text, at most 40 characters read
//   1527    0x5F7     1  Byte1527       byte
//   1528    0x5F8     1  Byte1528       byte
//   1529    0x5F9     9  Bytes1529      9 bytes
//   1540    0x604     7  Bytes1540      7 bytes
//   1547    0x60B     1  Byte1547       byte
//   1549    0x60D     2  Word1549       word
//   1551    0x60F     2  Word1551       word
//   1553    0x611     2  Word1553       word
//   1555    0x613     2  Word1555       word
//   1557    0x615     2  Word1557       word
//   1559    0x617     1  Byte1559       byte
//   1560    0x618     1  Byte1560       byte
//   1563    0x61B     2  Word1563       word
//   1565    0x61D     1  Byte1565       byte, read as a flag
//
// Nothing at or after offset 1566 is read.
//
// MessageAreaRecord (MsgCFG.Dat holds 200 of them, 148 bytes each), EventRecord
// (EventCFG.Dat, 30 of 19 bytes) and FileAreaRecord (FileCFG.Dat, 200 of 234
// bytes): their field tables are below, each covering its record byte for byte.
#pragma once

#include <cstddef>

#include "rules/board_files.h"
#include "rules/legacy_layout.h"
#include "rules/table_fields.h"

// The general record as the run reads it, and the end of what it takes from it:
// nothing at or after kGeneralRecordBytesRead.
inline constexpr std::size_t kGeneralRecordSize = 2084;
inline constexpr std::size_t kGeneralRecordBytesRead = 1566;
static_assert(kGeneralRecordSize == 0x824 && kGeneralRecordBytesRead <= kGeneralRecordSize);

// The fields of a message area record. The legacy entry has no place for the third
// group.
namespace MessageAreaRecord {
inline constexpr std::size_t Size = 148;
inline constexpr std::size_t Count = 200;
using enum FieldKind;
using enum TableRule;
// clang-format off
inline constexpr RecordField kFields[] = {
//   OFFSET SIZE KIND    NAME         RULE      TO
    {0,     41,  kText,  "Name",      kCutText, "Name"},
    {41,    1,   kByte,  "AreaByte1", kCopy,    "AreaByte1"},
    {42,    1,   kByte,  "AreaByte2", kCopy,    "AreaByte2"},
    {43,    1,   kByte,  "AreaByte3", kCopy,    "AreaByte3"},
    {44,    1,   kByte,  "AreaByte4", kCopy,    "AreaByte4"},
    {45,    67,  kNone,  "",          kNotRead, ""},
    {112,   6,   kGroup, "Groups[1]", kCopy,    "Groups[1]"},
    {118,   6,   kGroup, "Groups[2]", kCopy,    "Groups[2]"},
    {124,   6,   kGroup, "Groups[3]", kNotRead, ""},
    {130,   6,   kGroup, "Groups[4]", kCopy,    "Groups[3]"},
    {136,   12,  kNone,  "",          kNotRead, ""},
};
// clang-format on
}  // namespace MessageAreaRecord

static_assert(FieldsTile(MessageAreaRecord::kFields, MessageAreaRecord::Size));
static_assert(MessageAreaRecord::Count == kMessageAreaEntryCount);

// The fields of an event record.
namespace EventRecord {
inline constexpr std::size_t Size = 19;
inline constexpr std::size_t Count = 30;
using enum FieldKind;
using enum TableRule;
// clang-format off
inline constexpr RecordField kFields[] = {
//   OFFSET SIZE KIND        NAME          RULE         TO
    {0,     1,   kByte,      "Status",     kStatus,     "Status"},
    {1,     4,   kTimeOfDay, "StartTime",  kTimeAsText, "StartTimeText"},
    {5,     1,   kByte,      "EventByte1", kCopy,       "EventByte1"},
    {6,     1,   kByte,      "EventByte2", kCopy,       "EventByte2"},
    {7,     1,   kByte,      "EventByte3", kCopy,       "EventByte3"},
    {8,     4,   kDayNumber, "EventDate",  kDateAsText, "EventDateText"},
    {12,    7,   kNone,      "",           kNotRead,    ""},
};
// clang-format on
}  // namespace EventRecord

static_assert(FieldsTile(EventRecord::kFields, EventRecord::Size));
static_assert(EventRecord::Size == kEventEntrySize && EventRecord::Count == kEventEntryCount);

// The fields of a file area record: the three that the file area list reads.
namespace FileAreaRecord {
inline constexpr std::size_t Size = 234;
inline constexpr std::size_t Count = 200;
using enum FieldKind;
using enum TableRule;
// clang-format off
inline constexpr RecordField kFields[] = {
//   OFFSET SIZE KIND   NAME            RULE      TO
    {0,     67,  kText, "Name",         kListed,  kControlFile},
    {67,    67,  kText, "Path",         kListed,  kControlFile},  // the area's directory
    {134,   70,  kNone, "",             kNotRead, ""},
    {204,   2,   kWord, "ListedNumber", kListed,  kControlFile},
    {206,   28,  kNone, "",             kNotRead, ""},
};
// clang-format on
inline constexpr std::size_t Name = FieldNamed(kFields, "Name").offset;
inline constexpr std::size_t Path = FieldNamed(kFields, "Path").offset;
inline constexpr std::size_t ListedNumber = FieldNamed(kFields, "ListedNumber").offset;
// Of Name and of Path.
inline constexpr std::size_t TextCapacity = ::TextCapacity(FieldNamed(kFields, "Name"));
}  // namespace FileAreaRecord

static_assert(FieldsTile(FileAreaRecord::kFields, FileAreaRecord::Size));
static_assert(FileAreaRecord::TextCapacity ==
              ::TextCapacity(FieldNamed(FileAreaRecord::kFields, "Path")));
static_assert(FileAreaRecord::Count * FileAreaRecord::Size == 46800);

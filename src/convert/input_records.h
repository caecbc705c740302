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
// MessageAreaRecord: MsgCFG.Dat holds 200 of them, 148 bytes each, one after the
// other. Bytes 45 .. 111 and 136 .. 147 are never read.
//
//   OFFSET  SIZE  NAME       DESCRIPTION
//   0         41  Name       text, at most 40 characters
//   41         1  AreaByte1  byte
//   42         1  AreaByte2  byte
//   43         1  AreaByte3  byte
//   44         1  AreaByte4  byte
//   112       24  Groups     four AreaGroup at 112, 118, 124 and 130; the third
//                            has no place in the legacy entry
//
// EventRecord: EventCFG.Dat holds 30 of them, 19 bytes each. Bytes 12 .. 18 are
// never read.
//
//   OFFSET  SIZE  NAME        DESCRIPTION
//   0          1  Status      byte; 2 is written as 0 in the legacy entry
//   1          4  StartTime   time of day (long seconds after midnight, -1 none)
//   5          1  EventByte1  byte
//   6          1  EventByte2  byte
//   7          1  EventByte3  byte
//   8          4  EventDate   day number (long days from 1 January 1600, -1 none)
//
// FileAreaRecord: FileCFG.Dat holds 200 of them, 234 bytes each. Only these fields
// are read.
//
//   OFFSET  SIZE  NAME          DESCRIPTION
//   0         67  Name          text, capacity 66
//   67        67  Path          text, capacity 66: the area's directory path
//   204        2  ListedNumber  word
#pragma once

#include <cstddef>

#include "convert/legacy_layout.h"

// The general record as the run reads it, and the end of what it takes from it:
// nothing at or after kGeneralRecordBytesRead.
inline constexpr std::size_t kGeneralRecordSize = 2084;
inline constexpr std::size_t kGeneralRecordBytesRead = 1566;
static_assert(kGeneralRecordSize == 0x824 && kGeneralRecordBytesRead <= kGeneralRecordSize);

namespace MessageAreaRecord {
inline constexpr std::size_t Size = 148;
inline constexpr std::size_t Count = 200;
inline constexpr std::size_t Name = 0;
inline constexpr std::size_t NameCapacity = 40;
inline constexpr std::size_t AreaByte1 = 41;
inline constexpr std::size_t AreaByte2 = 42;
inline constexpr std::size_t AreaByte3 = 43;
inline constexpr std::size_t AreaByte4 = 44;
inline constexpr std::size_t Groups = 112;
inline constexpr std::size_t GroupCount = 4;
}  // namespace MessageAreaRecord

static_assert(MessageAreaRecord::Name + 1 + MessageAreaRecord::NameCapacity ==
              MessageAreaRecord::AreaByte1);
static_assert(MessageAreaRecord::Groups + MessageAreaRecord::GroupCount * AreaGroup::Size == 136);
static_assert(MessageAreaRecord::Count == kMessageAreaEntryCount);

namespace EventRecord {
inline constexpr std::size_t Size = 19;
inline constexpr std::size_t Count = 30;
inline constexpr std::size_t Status = 0;
inline constexpr std::size_t StartTime = 1;
inline constexpr std::size_t EventByte1 = 5;
inline constexpr std::size_t EventByte2 = 6;
inline constexpr std::size_t EventByte3 = 7;
inline constexpr std::size_t EventDate = 8;
}  // namespace EventRecord

static_assert(EventRecord::EventDate + 4 == 12 && EventRecord::Size == kEventEntrySize);
static_assert(EventRecord::Count == kEventEntryCount);

namespace FileAreaRecord {
inline constexpr std::size_t Size = 234;
inline constexpr std::size_t Count = 200;
inline constexpr std::size_t Name = 0;
inline constexpr std::size_t Path = 67;
inline constexpr std::size_t TextCapacity = 66;  // of Name and of Path
inline constexpr std::size_t ListedNumber = 204;
}  // namespace FileAreaRecord

static_assert(FileAreaRecord::Name + 1 + FileAreaRecord::TextCapacity == FileAreaRecord::Path);
static_assert(FileAreaRecord::Path + 1 + FileAreaRecord::TextCapacity <=
              FileAreaRecord::ListedNumber);
static_assert(FileAreaRecord::ListedNumber + 2 <= FileAreaRecord::Size);
static_assert(FileAreaRecord::Count * FileAreaRecord::Size == 46800);

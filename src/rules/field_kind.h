// SPDX-License-Identifier: MIT
// FieldKind: what a field of the board's files or of Config.Bbs holds, the one
// vocabulary of the rule tables (the general settings' rules and the field tables of
// the records and entries) and of the inspector that reads them. How a field is
// converted is the rule's business (GeneralRuleKind, TableRule), never the kind's.
#pragma once

#include <cstddef>
#include <string>

enum class FieldKind {
  kNone,  // no field: bytes never read, a constant's source, a stretch no rule writes
  kWord,
  kLong,
  kByte,
  kBytes,        // a run of bytes
  kText,         // a length byte and its characters: capacity size - 1
  kTimeText,     // a time of day as "hh:mm" text
  kTimeOfDay,    // a long of seconds after midnight, -1 for none
  kFlag,         // a byte, 0 or 1
  kWords,        // a run of words
  kWordTable,    // a table of eleven words
  kConnectText,  // the modem's connect text
  kDayNumber,    // a long of days from 1 January 1600, -1 for none
  kGroup,        // a message area's group (AreaGroup): a word and four bytes
};

// The name of a field that has none of its own, in the general record or the
// general block: its kind followed by its decimal offset in its own record
// ("Word3", "TimeText562", "Time1299", "WordTable1333"); "" for FieldKind::kNone.
std::string FieldName(FieldKind kind, std::size_t offset);

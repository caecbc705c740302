// SPDX-License-Identifier: MIT
// The event conversion's rules: an EventCFG.Dat record into an entry of the event
// table (offsets 1341 .. 1910) of Config.Bbs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "rules/counted_text.h"
#include "rules/input_records.h"

// The picture of an event's date in the legacy entry: month, day and two-digit
// year, 8 characters, so the date always fits the entry's 8-character field whole.
// Day 144096 is "07/10/94"; no date (-1) is "  /  /  "; the zero date of a record
// missing from the file is day 0, "01/01/00".
inline constexpr char EventDatePicture[] = "mm/dd/yy";

// The text of an event's date, `day_number` by EventDatePicture.
CountedText EventDateText(std::int32_t day_number);

// The text of an event's start time, `time` as "hh:mm".
CountedText EventStartTimeText(std::int32_t time);

// Fills one legacy entry from one record, field by field of the record's table: the
// status (2 written as 0), the start time as "hh:mm", the three event bytes and the
// date text.
void StoreEventEntry(std::span<const std::uint8_t, EventRecord::Size> record,
                     std::span<std::uint8_t, kEventEntrySize> entry);

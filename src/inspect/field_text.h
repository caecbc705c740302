// SPDX-License-Identifier: MIT
// How the inspector writes the value of one field: numbers in decimal, runs of
// bytes or words separated by blanks, texts as their length byte and their
// characters, times and dates with the reading the board gives them. A value is
// first taken from the record as a FieldValue, so that the text listing, the JSON
// listing and the comparison of two files all see the same thing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "inspect/json_writer.h"
#include "rules/counted_text.h"
#include "rules/field_kind.h"

// What stops a text short of its length byte: the characters a reader takes
// (the conversion reads at most that many of a field of the board's files), or the
// field's own capacity (a legacy field never holds more).
enum class TextLimit { kRead, kCapacity };

enum class ValueForm {
  kNumber,     // a byte, word or long
  kNumbers,    // a run of bytes or of words
  kText,       // a length byte and the characters shown
  kTimeOfDay,  // a long of seconds after midnight, -1 for none
  kDayNumber,  // a long of days from 1 January 1600, -1 for none
  kGroup,      // a message area's group: its word, then its four bytes
  kStretch,    // bytes that no field covers
};

struct FieldValue {
  ValueForm form = ValueForm::kNumber;
  std::vector<std::int64_t> numbers = {};  // the number, the run, or the group's word and bytes
  std::uint8_t length = 0;                 // of a text: its length byte
  std::vector<std::uint8_t> bytes = {};    // of a text: the characters shown; of a stretch: all
  std::size_t limit = 0;                   // of a text: the most characters shown
  TextLimit why = TextLimit::kRead;
  // The bytes of the record the value shows, from the field's offset: a number's
  // width, a text's length byte and characters shown. 0 for a value made of no bytes.
  std::size_t size = 0;
  bool operator==(const FieldValue&) const = default;
};

FieldValue NumberValue(std::int64_t number);
FieldValue ByteAt(std::span<const std::uint8_t> record, std::size_t offset);
FieldValue WordAt(std::span<const std::uint8_t> record, std::size_t offset);
FieldValue LongAt(std::span<const std::uint8_t> record, std::size_t offset);
FieldValue ByteRunAt(std::span<const std::uint8_t> record, std::size_t offset, std::size_t count);
FieldValue WordRunAt(std::span<const std::uint8_t> record, std::size_t offset, std::size_t count);
// At most `limit` characters, and never past the record's end.
FieldValue TextAt(std::span<const std::uint8_t> record, std::size_t offset, std::size_t limit,
                  TextLimit why);
FieldValue TimeOfDayAt(std::span<const std::uint8_t> record, std::size_t offset);
FieldValue DayNumberAt(std::span<const std::uint8_t> record, std::size_t offset);
FieldValue GroupAt(std::span<const std::uint8_t> record, std::size_t offset);
// A text the conversion made (a CountedText), with all its characters.
FieldValue CountedTextValue(const CountedText& text);
FieldValue StretchAt(std::span<const std::uint8_t> record, std::size_t from, std::size_t to);

// The value of a field of `kind` and `size` at `offset` of `record`, by the kind's
// form: a text shows at most `limit` characters, for the reason `why`; bytes that
// are no field are a stretch.
FieldValue FieldValueAt(FieldKind kind, std::span<const std::uint8_t> record, std::size_t offset,
                        std::size_t size, std::size_t limit, TextLimit why);

// The value as the text listing shows it. A text: "[12] \"CONNECT 4800\"", with a
// length byte above the limit noted after the characters, "(16 read)" or
// "(over capacity 40)". Control characters are shown as \xNN, and so is every
// byte above 0x7E unless code page 437 is shown (see code_page_437.h).
std::string ValueText(const FieldValue& value);

// The value as JSON: a number; an array of numbers; a text as {"length", "text"
// (its characters decoded from code page 437), "hex" (their bytes)}, with "read"
// or "capacity" giving the limit when the length byte is above it; a time as
// {"seconds", "reading"}, a date as {"day_number", "reading"}, the reading null
// for -1; a group as {"GroupWord", "GroupBytes"}; a stretch as {"size",
// "not_zero", "hex"}.
void WriteValue(JsonWriter& json, const FieldValue& value);

// An offset in the form the layouts give it: "0x053D".
std::string HexOffset(std::size_t offset);

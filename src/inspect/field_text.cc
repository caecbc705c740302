// SPDX-License-Identifier: MIT
#include "inspect/field_text.h"

#include <algorithm>
#include <cstdio>

#include "inspect/code_page_437.h"
#include "inspect/json_writer.h"
#include "rules/counted_text.h"
#include "rules/legacy_layout.h"
#include "rules/little_endian.h"
#include "rules/time_date_text.h"

namespace {

// Takes the value of one field out of a record's bytes and writes it as listing text or as JSON.
// FieldValueAt picks a reader by the field's kind, and the reader fills a FieldValue with its
// form, its content and the number of record bytes it shows. ValueText and WriteValue then work
// from that value alone, switching on its form, so neither goes back to the record. Both use the
// same helpers for times, dates and counts of bytes not 0, which keeps the two listings in
// agreement.
constexpr char kTimeReading[] = "hh:mm:ss";
constexpr char kDateReading[] = "mm/dd/yyyy";
constexpr std::int32_t kNone = -1;
constexpr std::uint8_t kNoBreakSpace = 0xFF;

std::string Escaped(std::uint8_t c) {
  // Four characters and the closing null take 5 of the 8 bytes; byte 7 becomes \x07.
  char escaped[8];
  std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
  return escaped;
}

std::string CharacterText(std::uint8_t c) {
  if (c >= 0x20 && c < 0x7F) return std::string(1, static_cast<char>(c));
  // 0xFF is the no-break space, which would read as a space: it is escaped, so
  // that two texts that differ never look alike.
  if (c >= 0x80 && c != kNoBreakSpace && ShowsCodePage437()) {
    std::string utf8 = Utf8OfCodePage437(c);
    // A byte for which the code page gives no text falls through to the escape, so no character
    // vanishes from the listing.
    if (!utf8.empty()) return utf8;
  }
  return Escaped(c);
}

std::string ListText(const std::vector<std::int64_t>& numbers, std::size_t from) {
  std::string text;
  for (std::size_t i = from; i < numbers.size(); ++i) {
    // Compared with `from`, not 0, so that a list starting at index 1, as a group's bytes do, gets
    // no leading blank.
    if (i > from) text += ' ';
    text += std::to_string(numbers[i]);
  }
  return text;
}

void WriteNumbers(JsonWriter& json, const std::vector<std::int64_t>& numbers, std::size_t from) {
  json.BeginArray();
  for (std::size_t i = from; i < numbers.size(); ++i) json.Number(numbers[i]);
  json.EndArray();
}

std::string TimeReading(std::int32_t seconds) {
  // The string is built in the same expression as the converted text, so no view outlives the
  // temporary it looks into. Callers deal with -1 beforehand. For 30600, 8 * 3600 + 30 * 60 gives
  // 08:30:00.
  return std::string(ViewOf(TimeToText(TextOf(kTimeReading), seconds)));
}

std::string DateReading(std::int32_t day_number) {
  return std::string(ViewOf(DateToText(TextOf(kDateReading), day_number)));
}

std::size_t NotZero(const std::vector<std::uint8_t>& bytes) {
  return static_cast<std::size_t>(
      std::count_if(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b; }));
}

// A time of day in seconds after midnight with its reading: "30600 (08:30:00)";
// -1 is "-1 (no time)".
std::string TimeOfDayValue(std::int32_t seconds) {
  if (seconds == kNone) return "-1 (no time)";
  return std::to_string(seconds) + " (" + TimeReading(seconds) + ")";
}

// A day number with its date: "144096 (07/10/1994)"; -1 is "-1 (no date)".
std::string DayNumberValue(std::int32_t day_number) {
  if (day_number == kNone) return "-1 (no date)";
  return std::to_string(day_number) + " (" + DateReading(day_number) + ")";
}

}  // namespace

// Leaves size at 0, for a number that stands for no record bytes, such as a file's size. The
// readers below set the size themselves.
FieldValue NumberValue(std::int64_t number) { return {ValueForm::kNumber, {number}}; }

FieldValue ByteAt(std::span<const std::uint8_t> record, std::size_t offset) {
  FieldValue value = NumberValue(GetByte(record, offset));
  // The comparison of two files marks this many bytes from the field's offset as shown. Were the
  // size too small, a differing byte would be reported again as one that no field shows.
  value.size = 1;
  return value;
}

FieldValue WordAt(std::span<const std::uint8_t> record, std::size_t offset) {
  FieldValue value = NumberValue(GetWord(record, offset));
  value.size = 2;
  return value;
}

FieldValue LongAt(std::span<const std::uint8_t> record, std::size_t offset) {
  FieldValue value = NumberValue(GetLong(record, offset));
  value.size = 4;
  return value;
}

FieldValue ByteRunAt(std::span<const std::uint8_t> record, std::size_t offset, std::size_t count) {
  FieldValue value{ValueForm::kNumbers, {}};
  for (std::size_t i = 0; i < count; ++i) value.numbers.push_back(GetByte(record, offset + i));
  value.size = count;
  return value;
}

FieldValue WordRunAt(std::span<const std::uint8_t> record, std::size_t offset, std::size_t count) {
  FieldValue value{ValueForm::kNumbers, {}};
  // `count` is in words but offsets are in bytes: three words at 10 are read at 10, 12 and 14, and
  // the size is 6.
  for (std::size_t i = 0; i < count; ++i) value.numbers.push_back(GetWord(record, offset + 2 * i));
  value.size = 2 * count;
  return value;
}

FieldValue TextAt(std::span<const std::uint8_t> record, std::size_t offset, std::size_t limit,
                  TextLimit why) {
  FieldValue value{ValueForm::kText, {}};
  // The length byte is kept as stored, even when fewer characters are shown, so two texts with
  // lengths 50 and 60 still compare as different under a limit of 40.
  value.length = GetByte(record, offset);
  // The length byte itself must lie inside the record, or the subtraction would wrap round. With
  // length 60, limit 40 and 100 bytes left, 40 characters are shown and the size is 41.
  std::size_t shown = std::min({std::size_t{value.length}, limit, record.size() - offset - 1});
  value.bytes.assign(record.begin() + static_cast<std::ptrdiff_t>(offset + 1),
                     record.begin() + static_cast<std::ptrdiff_t>(offset + 1 + shown));
  value.limit = limit;
  value.why = why;
  // Bytes after the shown characters are left out, so the comparison reports differences there as
  // bytes that no field shows.
  value.size = 1 + shown;
  return value;
}

FieldValue TimeOfDayAt(std::span<const std::uint8_t> record, std::size_t offset) {
  FieldValue value = LongAt(record, offset);
  // Only the form changes; the number and the size of 4 stay as LongAt set them.
  value.form = ValueForm::kTimeOfDay;
  return value;
}

FieldValue DayNumberAt(std::span<const std::uint8_t> record, std::size_t offset) {
  FieldValue value = LongAt(record, offset);
  value.form = ValueForm::kDayNumber;
  return value;
}

FieldValue GroupAt(std::span<const std::uint8_t> record, std::size_t offset) {
  FieldValue value = ByteRunAt(record, offset + AreaGroup::GroupBytes, AreaGroup::GroupByteCount);
  value.form = ValueForm::kGroup;
  // The word goes in front of the bytes already read, because both writers take numbers[0] as the
  // word and list the rest from index 1.
  value.numbers.insert(value.numbers.begin(), GetWord(record, offset + AreaGroup::GroupWord));
  // Replaces the size of the byte run alone, so that the word's bytes count as shown too.
  value.size = AreaGroup::Size;
  return value;
}

FieldValue CountedTextValue(const CountedText& text) {
  FieldValue value{ValueForm::kText};
  value.length = text.length;
  value.bytes.assign(text.chars.begin(), text.chars.begin() + text.length);
  // A limit equal to the length means the writers add no note of a cut. The size stays 0, as the
  // text is not taken from a record.
  value.limit = text.length;
  return value;
}

FieldValue StretchAt(std::span<const std::uint8_t> record, std::size_t from, std::size_t to) {
  FieldValue value{ValueForm::kStretch, {}};
  // Covers [from, to), so `from` must not exceed `to`, nor `to` the record's size.
  value.bytes.assign(record.begin() + static_cast<std::ptrdiff_t>(from),
                     record.begin() + static_cast<std::ptrdiff_t>(to));
  value.size = to - from;
  return value;
}

std::string ValueText(const FieldValue& value) {
  switch (value.form) {
    case ValueForm::kNumber:
    case ValueForm::kNumbers:
      // A single number is a list of one, which ListText writes without a blank.
      return ListText(value.numbers, 0);
    case ValueForm::kText: {
      std::string text = "[" + std::to_string(value.length) + "] \"";
      for (std::uint8_t c : value.bytes) text += CharacterText(c);
      text += '"';
      // The note depends on the length byte and the limit, not on the characters shown: a text cut
      // only by the record's end gets none.
      if (value.length > value.limit)
        text += value.why == TextLimit::kRead
                    ? " (" + std::to_string(value.limit) + " read)"
                    : " (over capacity " + std::to_string(value.limit) + ")";
      return text;
    }
    case ValueForm::kTimeOfDay:
      // The number came from a 32-bit long, so narrowing it back loses nothing, and -1 still
      // matches kNone.
      return TimeOfDayValue(static_cast<std::int32_t>(value.numbers[0]));
    case ValueForm::kDayNumber:
      return DayNumberValue(static_cast<std::int32_t>(value.numbers[0]));
    case ValueForm::kGroup:
      // A group with word 7 and bytes 1, 2, 3, 4 reads "7: 1 2 3 4".
      return std::to_string(value.numbers[0]) + ": " + ListText(value.numbers, 1);
    case ValueForm::kStretch: {
      std::size_t not_zero = NotZero(value.bytes);
      return std::to_string(value.bytes.size()) + " bytes that no field covers: " +
             (not_zero == 0 ? "all 0" : std::to_string(not_zero) + " not 0");
    }
  }
  // Each form returns above; this gives the function a result for a value outside the enumeration.
  return "";
}

FieldValue FieldValueAt(FieldKind kind, std::span<const std::uint8_t> record, std::size_t offset,
                        std::size_t size, std::size_t limit, TextLimit why) {
  // Only runs and stretches use `size`, and only texts use `limit` and `why`; the other kinds have
  // a fixed width.
  switch (kind) {
    case FieldKind::kWord:
      return WordAt(record, offset);
    case FieldKind::kLong:
      return LongAt(record, offset);
    case FieldKind::kByte:
    case FieldKind::kFlag:
      return ByteAt(record, offset);
    case FieldKind::kBytes:
      return ByteRunAt(record, offset, size);
    case FieldKind::kWords:
    case FieldKind::kWordTable:
      // `size` is in bytes and WordRunAt wants words, so a field of 8 bytes gives 4.
      return WordRunAt(record, offset, size / 2);
    case FieldKind::kText:
    case FieldKind::kTimeText:
    case FieldKind::kConnectText:
      return TextAt(record, offset, limit, why);
    case FieldKind::kTimeOfDay:
      return TimeOfDayAt(record, offset);
    case FieldKind::kDayNumber:
      return DayNumberAt(record, offset);
    case FieldKind::kGroup:
      return GroupAt(record, offset);
    case FieldKind::kNone:
      break;
  }
  // Reached by kNone, and by a kind without a case above, whose bytes would then be listed as
  // covered by no field.
  return StretchAt(record, offset, offset + size);
}

void WriteValue(JsonWriter& json, const FieldValue& value) {
  switch (value.form) {
    case ValueForm::kNumber:
      json.Number(value.numbers[0]);
      return;
    case ValueForm::kNumbers:
      WriteNumbers(json, value.numbers, 0);
      return;
    case ValueForm::kText:
      json.BeginObject().Member("length").Number(value.length);
      // Both members hold only the characters shown, so "length" can be larger than the number of
      // bytes in "hex".
      json.Member("text").CodePage437(value.bytes).Member("hex").Hex(value.bytes);
      if (value.length > value.limit)
        json.Member(value.why == TextLimit::kRead ? "read" : "capacity").Count(value.limit);
      json.EndObject();
      return;
    case ValueForm::kTimeOfDay: {
      auto seconds = static_cast<std::int32_t>(value.numbers[0]);
      json.BeginObject().Member("seconds").Number(seconds).Member("reading");
      // The number is written either way; only the reading becomes null, so -1 is never turned
      // into a clock time.
      if (seconds == kNone)
        json.Null();
      else
        json.String(TimeReading(seconds));
      json.EndObject();
      return;
    }
    case ValueForm::kDayNumber: {
      auto day_number = static_cast<std::int32_t>(value.numbers[0]);
      json.BeginObject().Member("day_number").Number(day_number).Member("reading");
      if (day_number == kNone)
        json.Null();
      else
        json.String(DateReading(day_number));
      json.EndObject();
      return;
    }
    case ValueForm::kGroup:
      json.BeginObject().Member("GroupWord").Number(value.numbers[0]).Member("GroupBytes");
      WriteNumbers(json, value.numbers, 1);
      json.EndObject();
      return;
    case ValueForm::kStretch:
      json.BeginObject().Member("size").Count(value.bytes.size());
      json.Member("not_zero").Count(NotZero(value.bytes)).Member("hex").Hex(value.bytes);
      json.EndObject();
      return;
  }
  // The caller may already have written a member's name, so some value must follow to keep the
  // JSON well formed.
  json.Null();
}

std::string HexOffset(std::size_t offset) {
  char text[16];
  // Four digits are a minimum: 1341 gives 0x053D, while 70000 needs five and gives 0x11170.
  std::snprintf(text, sizeof text, "0x%04zX", offset);
  return text;
}

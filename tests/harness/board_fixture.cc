// SPDX-License-Identifier: MIT
#include "harness/board_fixture.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace fixture {
namespace {

// Turns named fields and small structs into the bytes of a board's input files, and names the
// field behind a byte that differs. A field name carries its kind and its offset, so Set looks the
// prefix up in kFieldKinds and writes at the parsed offset. A write into a NamedRecord that would
// pass its end throws, and one that succeeds leaves its label in `placed`, which FieldAt reads for
// Differences. The table structs go another way: RecordOf lays out one record, FileOf joins and
// pads them, and WriteBoard or WriteInputs puts the files on disk.
enum class Shape { kNumber, kText, kList };

struct FieldKind {
  std::string_view prefix;
  Shape shape;
  std::size_t width;  // of a number, or of one list element
};

// Prefixes are compared whole, so "Text" does not catch "TimeText562" and the order of the entries
// does not matter. The width of a text entry is not used.
constexpr FieldKind kFieldKinds[] = {
    {"Word", Shape::kNumber, 2},   {"Long", Shape::kNumber, 4},      {"Time", Shape::kNumber, 4},
    {"Byte", Shape::kNumber, 1},   {"Flag", Shape::kNumber, 1},      {"Text", Shape::kText, 1},
    {"TimeText", Shape::kText, 1}, {"ConnectText", Shape::kText, 1}, {"Bytes", Shape::kList, 1},
    {"Words", Shape::kList, 2},    {"WordTable", Shape::kList, 2},
};

// The prefix is what stands before the first digit: "WordTable" for "WordTable1333". A name
// without digits is looked up whole and may still match; OffsetOfName is what rejects it.
const FieldKind& KindOfName(std::string_view name) {
  std::size_t digits = name.find_first_of("0123456789");
  std::string_view prefix = name.substr(0, digits);
  for (const FieldKind& kind : kFieldKinds)
    if (kind.prefix == prefix) return kind;
  throw std::invalid_argument("unknown field kind in " + std::string(name));
}

// The overload of Set follows from the C++ type of the value alone, so this check is what stops a
// text from being written to a "Word" field.
const FieldKind& KindOfName(std::string_view name, Shape shape) {
  const FieldKind& kind = KindOfName(name);
  if (kind.shape != shape)
    throw std::invalid_argument("wrong kind of value for " + std::string(name));
  return kind;
}

// Accepts the signed and the unsigned range of the width together, as the records hold both: two
// bytes take -32768 to 65535. Both checks come before the first byte is stored, so a number that
// throws leaves the record as it was.
void PutNumber(std::vector<std::uint8_t>& bytes, std::size_t offset, std::size_t width,
               std::int64_t value, const std::string& label) {
  std::int64_t low = -(std::int64_t{1} << (8 * width - 1));
  std::int64_t high = (std::int64_t{1} << (8 * width)) - 1;
  if (value < low || value > high)
    throw std::invalid_argument(label + ": " + std::to_string(value) + " does not fit");
  if (offset + width > bytes.size()) throw std::out_of_range(label + " lies outside the record");
  // The conversion keeps the two's complement pattern, so -1 in four bytes becomes FF FF FF FF.
  auto bits = static_cast<std::uint64_t>(value);
  // Low byte first, whatever the host's byte order: 30600 (0x7788) in four bytes is stored as 88
  // 77 00 00.
  for (std::size_t i = 0; i < width; ++i)
    bytes[offset + i] = static_cast<std::uint8_t>(bits >> 8 * i);
}

std::string ByteText(std::uint8_t value) {
  char text[16];
  if (std::isprint(value))
    std::snprintf(text, sizeof text, "0x%02X '%c'", value, value);
  else
    std::snprintf(text, sizeof text, "0x%02X", value);
  return text;
}

// Checks the whole range before copying, because the copy itself would run past the end of the
// vector.
void CheckedWrite(std::vector<std::uint8_t>& bytes, std::size_t offset,
                  const std::vector<std::uint8_t>& values, const std::string& label) {
  if (offset + values.size() > bytes.size())
    throw std::out_of_range(label + " lies outside the record");
  std::copy(values.begin(), values.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

// The length byte is passed in rather than taken from `chars`, so that SetText can store one that
// disagrees with the characters.
std::vector<std::uint8_t> TextBytes(std::string_view chars, std::uint8_t length_byte) {
  std::vector<std::uint8_t> bytes{length_byte};
  bytes.insert(bytes.end(), chars.begin(), chars.end());
  return bytes;
}

// `capacity` counts characters without the length byte: a capacity of 40 at offset 0 fills bytes 0
// to 40, and the next field starts at 41.
void PutRecordText(std::vector<std::uint8_t>& record, std::size_t offset, std::size_t capacity,
                   std::string_view text, const char* what) {
  if (text.size() > capacity)
    throw std::invalid_argument(std::string(what) + " \"" + std::string(text) + "\" is too long");
  CheckedWrite(record, offset, TextBytes(text, static_cast<std::uint8_t>(text.size())), what);
}

template <typename Record>
std::vector<std::uint8_t> Concatenated(const std::vector<Record>& records, std::size_t count,
                                       std::size_t record_size) {
  std::vector<std::uint8_t> file;
  for (const Record& record : records) {
    std::vector<std::uint8_t> bytes = RecordOf(record);
    file.insert(file.end(), bytes.begin(), bytes.end());
  }
  // Pads only and never cuts: with more records than `count` the file simply gets longer. One file
  // area with a count of 200 gives 234 bytes of record and zeros up to 46800.
  if (records.size() < count) file.resize(count * record_size, 0);
  return file;
}

}  // namespace

// Throws when the name has no digit; the conversion stops at the first character after the number.
std::size_t OffsetOfName(std::string_view name) {
  std::size_t digits = name.find_first_of("0123456789");
  if (digits == std::string_view::npos)
    throw std::invalid_argument("no offset in " + std::string(name));
  return std::stoul(std::string(name.substr(digits)));
}

NamedRecord& NamedRecord::Set(std::string_view name, std::int64_t value) {
  const FieldKind& kind = KindOfName(name, Shape::kNumber);
  PutNumber(bytes, OffsetOfName(name), kind.width, value, std::string(name));
  // Noted only after the write has succeeded, so `placed` holds no field that was refused.
  placed.push_back({OffsetOfName(name), std::string(name)});
  return *this;
}

NamedRecord& NamedRecord::Set(std::string_view name, std::string_view text) {
  KindOfName(name, Shape::kText);
  // The length is stored in one byte; 256 would wrap to 0 there.
  if (text.size() > 255) throw std::invalid_argument(std::string(name) + ": text too long");
  return SetText(name, text, static_cast<std::uint8_t>(text.size()));
}

NamedRecord& NamedRecord::SetText(std::string_view name, std::string_view chars,
                                  std::uint8_t length_byte) {
  KindOfName(name, Shape::kText);
  return PutBytes(OffsetOfName(name), TextBytes(chars, length_byte), std::string(name));
}

// Elements are written one by one, so when one does not fit, those before it are already in the
// record. The list gets a single entry in `placed`: a difference in element 2 of "WordTable1333"
// is reported at "WordTable1333+4".
NamedRecord& NamedRecord::Set(std::string_view name, std::initializer_list<std::int64_t> list) {
  const FieldKind& kind = KindOfName(name, Shape::kList);
  std::size_t offset = OffsetOfName(name);
  for (std::int64_t value : list) {
    PutNumber(bytes, offset, kind.width, value, std::string(name));
    offset += kind.width;
  }
  placed.push_back({OffsetOfName(name), std::string(name)});
  return *this;
}

NamedRecord& NamedRecord::PutByte(std::size_t offset, std::uint8_t value, std::string label) {
  return PutBytes(offset, {value}, std::move(label));
}

NamedRecord& NamedRecord::PutWord(std::size_t offset, std::uint16_t value, std::string label) {
  PutNumber(bytes, offset, 2, value, label);
  placed.push_back({offset, std::move(label)});
  return *this;
}

NamedRecord& NamedRecord::PutLong(std::size_t offset, std::int32_t value, std::string label) {
  PutNumber(bytes, offset, 4, value, label);
  placed.push_back({offset, std::move(label)});
  return *this;
}

NamedRecord& NamedRecord::PutText(std::size_t offset, std::string_view text, std::string label) {
  return PutBytes(offset, TextBytes(text, static_cast<std::uint8_t>(text.size())),
                  std::move(label));
}

// The byte and text setters end here, which keeps the write and its label together.
NamedRecord& NamedRecord::PutBytes(std::size_t offset, std::vector<std::uint8_t> values,
                                   std::string label) {
  CheckedWrite(bytes, offset, values, label);
  placed.push_back({offset, std::move(label)});
  return *this;
}

// Looks for the nearest start at or before `offset`, whatever order the fields were set in; on a
// tie the later one wins, as its bytes overwrote the earlier. Only starts are known, not lengths,
// so a byte in an unset gap is told by the field before it.
std::string NamedRecord::FieldAt(std::size_t offset) const {
  const Placed* best = nullptr;
  for (const Placed& p : placed)
    if (p.offset <= offset && (best == nullptr || p.offset >= best->offset)) best = &p;
  if (best == nullptr) return "no field";
  if (best->offset == offset) return best->label;
  return best->label + "+" + std::to_string(offset - best->offset);
}

// Compares the range from `from` up to but not including `to`. The sizes are compared only when
// `to` is left at its default, since a caller that names a range asks about that part alone.
std::string Differences(const NamedRecord& expected, const std::vector<std::uint8_t>& actual,
                        std::size_t from, std::size_t to) {
  constexpr int kShown = 12;
  std::string report;
  if (to == SIZE_MAX && actual.size() != expected.bytes.size())
    report += "size: expected " + std::to_string(expected.bytes.size()) + ", actual " +
              std::to_string(actual.size()) + "\n";
  // Stops at the shorter image, so a short `actual` is reported by its size and not read past its
  // end.
  std::size_t end = std::min({to, actual.size(), expected.bytes.size()});
  int shown = 0;
  int differing = 0;
  for (std::size_t offset = from; offset < end; ++offset) {
    if (expected.bytes[offset] == actual[offset]) continue;
    ++differing;
    // Goes on counting without printing: with 15 differing bytes, 12 get a line and the last line
    // says 3 more.
    if (shown++ >= kShown) continue;
    report += "offset " + std::to_string(offset) + " (" + expected.FieldAt(offset) +
              "): expected " + ByteText(expected.bytes[offset]) + ", actual " +
              ByteText(actual[offset]) + "\n";
  }
  if (differing > kShown) report += std::to_string(differing - kShown) + " more bytes differ\n";
  return report;
}

// The name takes bytes 0 to 40, the area bytes 41 to 44 and the four groups 112 to 135. The rest
// stays 0.
std::vector<std::uint8_t> RecordOf(const MessageArea& area) {
  std::vector<std::uint8_t> record(kMessageAreaRecordSize, 0);
  PutRecordText(record, 0, 40, area.name, "message area name");
  std::copy(area.area_bytes.begin(), area.area_bytes.end(), record.begin() + 41);
  for (std::size_t g = 0; g < area.groups.size(); ++g) {
    // Each group is a word and four bytes, six in all: group 3 starts at 130, with its bytes at
    // 132 to 135.
    std::size_t at = 112 + 6 * g;
    PutNumber(record, at, 2, area.groups[g].word, "group word");
    std::copy(area.groups[g].bytes.begin(), area.groups[g].bytes.end(),
              record.begin() + static_cast<std::ptrdiff_t>(at + 2));
  }
  return record;
}

// The fields are packed without alignment: status at 0, start time at 1 to 4, event bytes at 5 to
// 7, date at 8 to 11. Bytes 12 to 18 stay 0.
std::vector<std::uint8_t> RecordOf(const Event& event) {
  std::vector<std::uint8_t> record(kEventRecordSize, 0);
  record[0] = event.status;
  PutNumber(record, 1, 4, event.start_time, "start time");
  std::copy(event.event_bytes.begin(), event.event_bytes.end(), record.begin() + 5);
  PutNumber(record, 8, 4, event.date, "event date");
  return record;
}

// Each text takes 67 bytes with its length byte, so the path starts at 67 and ends at 133. Bytes
// 134 to 203 stay 0 before the listed number at 204.
std::vector<std::uint8_t> RecordOf(const FileArea& area) {
  std::vector<std::uint8_t> record(kFileAreaRecordSize, 0);
  PutRecordText(record, 0, 66, area.name, "file area name");
  PutRecordText(record, 67, 66, area.path, "file area path");
  PutNumber(record, 204, 2, area.listed_number, "listed number");
  return record;
}

// An empty list still gives a full table: 200 zero records of 148 bytes, 29600 bytes.
std::vector<std::uint8_t> FileOf(const std::vector<MessageArea>& areas, std::size_t count) {
  return Concatenated(areas, count, kMessageAreaRecordSize);
}

std::vector<std::uint8_t> FileOf(const std::vector<Event>& events, std::size_t count) {
  return Concatenated(events, count, kEventRecordSize);
}

std::vector<std::uint8_t> FileOf(const std::vector<FileArea>& areas, std::size_t count) {
  return Concatenated(areas, count, kFileAreaRecordSize);
}

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // A failed open is caught here too: it sets the stream's fail state, and the write then does
  // nothing.
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

void WriteBoard(const std::filesystem::path& directory, const Board& board) {
  WriteFile(directory / kGeneralSettingsFile, board.general.bytes);
  WriteFile(directory / kMessageAreaFile, FileOf(board.message_areas));
  WriteFile(directory / kEventFile, FileOf(board.events));
  WriteFile(directory / kFileAreaFile, FileOf(board.file_areas));
}

// A file left as nullopt is skipped, not deleted, so one already in `directory` stays as it is.
void WriteInputs(const std::filesystem::path& directory, const InputFiles& files) {
  if (files.general) WriteFile(directory / kGeneralSettingsFile, *files.general);
  if (files.message_areas) WriteFile(directory / kMessageAreaFile, *files.message_areas);
  if (files.events) WriteFile(directory / kEventFile, *files.events);
  if (files.file_areas) WriteFile(directory / kFileAreaFile, *files.file_areas);
}

// Tests can take this board and change single fields, as it is returned by value. Setting a field
// again overwrites its bytes, and FieldAt then finds the later entry.
Board EveryFieldBoard() {
  Board board;
  // Some fields touch: "ATA" at 1295 fills its four bytes up to Time1299, and each word table has
  // 11 elements, 22 bytes, so the one at 1333 ends where 1355 begins. A longer value would run
  // into its neighbour.
  board
      .general
      // What the board keeps in bytes the conversion never reads: a signature and
      // the later elements of the word tables.
      .Set("Bytes0", {'T', 'C', 3})
      .Set("Word3", 101)
      .Set("Word5", 2400)
      .Set("Word9", 9600)
      .Set("Word11", 19200)
      .Set("Text13", "Tarva Springs Online")
      .Set("Text84", "Mira Kovac")
      .Set("Text155", "C:\\TARVA\\")
      .Set("Text196", "C:\\TARVA\\MSGS\\")
      .Set("Text237", "C:\\TARVA\\FILES\\")
      .Set("Text278", "C:\\TARVA\\TEXT\\")
      .Set("Text319", "C:\\TARVA\\DOORS\\")
      .Set("Text360", "C:\\TARVA\\NODES\\")
      .Set("Text483", "Welcome to Tarva Springs, the lakeside board")
      .Set("Text554", "C:\\TARVA\\MENUS\\")
      .Set("Text621", "C:\\TARVA\\LOGS\\")
      .Set("Text688", "C:\\TARVA\\UPLOAD\\")
      .Set("Text1023", "ATZ|")
      .Set("Text1094", "ATH0|")
      .Set("Text1236", "ATS0=1 S7=45|")
      .Set("Text1295", "ATA")
      .Set("Time1299", 30600)  // 08:30
      .Set("Time1303", 79200)  // 22:00
      .Set("Time1307", 8100)   // 02:15
      .Set("Time1311", -1)     // no time
      .Set("Long1315", 123456789)
      .Set("Time1319", 45296)  // 12:34:56
      .Set("Time1323", 86399)  // 23:59:59
      .Set("Word1327", 60)
      .Set("Word1329", 45)
      .Set("Word1331", 30)
      .Set("WordTable1333", {10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 1010})
      .Set("WordTable1355", {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 2020})
      .Set("WordTable1377", {30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 3030})
      .Set("WordTable1399", {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 4040})
      .Set("Word1421", 500)
      .Set("Word1423", 1000)
      .Set("Bytes1425", {1, 2, 3, 4})
      .Set("Word1435", 25)
      .Set("Word1437", 7)
      .Set("Text1443", "Tarva Springs, Lake County")
      .Set("Text1479", "555-0142")
      .Set("Byte1527", 5)
      .Set("Byte1528", 9)
      .Set("Bytes1529", {11, 12, 13, 14, 15, 16, 17, 18, 19})
      .Set("Bytes1540", {21, 22, 23, 24, 25, 26, 27})
      .Set("Byte1547", 33)
      .Set("Word1549", 1001)
      .Set("Word1551", 1002)
      .Set("Word1553", 1003)
      .Set("Word1555", 1004)
      .Set("Word1557", 1005)
      .Set("Byte1559", 3)
      .Set("Byte1560", 4)
      .Set("Word1563", 4242)
      .Set("Byte1565", 7);

  // The second area holds the largest word and byte values. The third gives no groups, so its
  // bytes 112 to 135 are 0.
  board.message_areas = {
      {"General Chat",
       {1, 0, 10, 20},
       {{{100, {1, 2, 3, 4}}, {200, {5, 6, 7, 8}}, {300, {9, 9, 9, 9}}, {400, {10, 11, 12, 13}}}}},
      {"Programming and Software Talk",
       {2, 1, 20, 30},
       {{{101, {14, 15, 16, 17}},
         {201, {18, 19, 20, 21}},
         {301, {22, 22, 22, 22}},
         {65535, {255, 254, 253, 252}}}}},
      {"Sysop", {3, 255, 0, 0}, {}},
  };

  // Dates count days from 1 January 1600, and 400 years have 146097 days. That makes 146097 the
  // first day of 2000, and 876581, which is 6 * 146097 - 1, the last day of 3999.
  board.events = {
      {1, 10800, {1, 2, 3}, 144096},  // 03:00, 07/10/94
      {2, 45296, {4, 5, 6}, 146097},  // 12:34, 01/01/00 (the year 2000)
      {0, -1, {0, 0, 0}, -1},         // no time, no date
      {3, 86399, {7, 8, 9}, 876581},  // 23:59, 12/31/99 (the year 3999)
  };

  // The paths end in one backslash, in none ("C:\\UP") and in two (the last). The numbers run up
  // to 65535, the largest a word holds.
  board.file_areas = {
      {"My Files", "C:\\FILES\\", 5},
      {"Up", "D:\\VERYLONGPATH\\", 1234},
      {"New Uploads", "C:\\UP", 10},
      {"CD Rom Disc 1", "E:\\", 300},
      {"Sysop Only", "C:\\TARVA\\SYSOP\\\\", 65535},
  };
  return board;
}

}  // namespace fixture

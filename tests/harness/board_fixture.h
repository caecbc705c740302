// SPDX-License-Identifier: MIT
// Fixture writer for a board's four input files, built from a few named fields
// rather than opaque blobs, and a record image with named fields for checking what
// the run wrote.
//
//   fixture::Board board;
//   board.general.Set("Text13", "The Tarva Board").Set("Time1299", 30600);
//   board.message_areas.push_back({.name = "General Chat", .area_bytes = {1, 2, 3, 4}});
//   board.file_areas.push_back({.name = "Uploads", .path = "C:\\UP\\", .listed_number = 7});
//   fixture::WriteBoard(dir.path(), board);
//
// Fields of the two general-settings layouts are named as the board names them, by
// kind and decimal offset ("Word3", "Text13", "Time1299", "Bytes1425",
// "WordTable1333" in TarvaCFG.Dat; "Word0", "Text8", "TimeText562", "Words1068",
// "Flag804", "ConnectText986" in Config.Bbs). The offset is read from the name, so
// the fixture does not share the program's own tables of offsets.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fixture {

inline constexpr char kGeneralSettingsFile[] = "TarvaCFG.Dat";
inline constexpr char kMessageAreaFile[] = "MsgCFG.Dat";
inline constexpr char kEventFile[] = "EventCFG.Dat";
inline constexpr char kFileAreaFile[] = "FileCFG.Dat";
inline constexpr char kLegacyConfigFile[] = "Config.BBs";
inline constexpr char kControlFile[] = "Varnolek.Ctl";

inline constexpr std::size_t kGeneralRecordSize = 2084;
inline constexpr std::size_t kLegacyConfigSize = 9711;
inline constexpr std::size_t kMessageAreaRecordSize = 148;
inline constexpr std::size_t kEventRecordSize = 19;
inline constexpr std::size_t kFileAreaRecordSize = 234;
inline constexpr std::size_t kMessageAreaCount = 200;
inline constexpr std::size_t kEventCount = 30;
inline constexpr std::size_t kFileAreaCount = 200;

// A record of fixed size whose fields are set by name or by offset; every byte not
// set is 0. It remembers what was set where, so a difference from another image
// can be told by field.
struct NamedRecord {
  explicit NamedRecord(std::size_t size) : bytes(size, 0) {}

  // By name: "Word*", "Long*", "Time*", "Byte*" and "Flag*" take a number; "Text*",
  // "TimeText*" and "ConnectText*" a text, stored as its length byte and its
  // characters (characters beyond a field's capacity run on into the fields after
  // it, as the board's length rule reads them); "Bytes*", "Words*" and
  // "WordTable*" a list, element 0 first.
  NamedRecord& Set(std::string_view name, std::int64_t value);
  NamedRecord& Set(std::string_view name, std::string_view text);
  NamedRecord& Set(std::string_view name, std::initializer_list<std::int64_t> list);
  // A text whose length byte says `length_byte`, whatever the characters given.
  NamedRecord& SetText(std::string_view name, std::string_view chars, std::uint8_t length_byte);

  // By offset, with a label for the messages.
  NamedRecord& PutByte(std::size_t offset, std::uint8_t value, std::string label);
  NamedRecord& PutWord(std::size_t offset, std::uint16_t value, std::string label);
  NamedRecord& PutLong(std::size_t offset, std::int32_t value, std::string label);
  NamedRecord& PutText(std::size_t offset, std::string_view text, std::string label);
  NamedRecord& PutBytes(std::size_t offset, std::vector<std::uint8_t> values, std::string label);

  // The field set at or before `offset`, as "Text8+12", or "no field" before any.
  std::string FieldAt(std::size_t offset) const;

  std::vector<std::uint8_t> bytes;
  struct Placed {
    std::size_t offset;
    std::string label;
  };
  std::vector<Placed> placed;
};

// The offset that a field name ends in: 1333 for "WordTable1333".
std::size_t OffsetOfName(std::string_view name);

// "" when `actual` equals `expected` byte for byte; otherwise its size difference
// and the first differing bytes, each with its offset, the field it lies in, the
// expected and the actual value.
std::string Differences(const NamedRecord& expected, const std::vector<std::uint8_t>& actual,
                        std::size_t from = 0, std::size_t to = SIZE_MAX);

struct AreaGroup {
  std::uint16_t word = 0;
  std::array<std::uint8_t, 4> bytes{};
};

// One record of MsgCFG.Dat (148 bytes).
struct MessageArea {
  std::string name;  // at most 40 characters
  std::array<std::uint8_t, 4> area_bytes{};
  std::array<AreaGroup, 4> groups{};
};

// One record of EventCFG.Dat (19 bytes).
struct Event {
  std::uint8_t status = 0;
  std::int32_t start_time = 0;  // seconds after midnight, -1 for none
  std::array<std::uint8_t, 3> event_bytes{};
  std::int32_t date = 0;  // days from 1 January 1600, -1 for none
};

// One record of FileCFG.Dat (234 bytes).
struct FileArea {
  std::string name;  // at most 66 characters
  std::string path;  // at most 66 characters
  std::uint16_t listed_number = 0;
};

std::vector<std::uint8_t> RecordOf(const MessageArea& area);
std::vector<std::uint8_t> RecordOf(const Event& event);
std::vector<std::uint8_t> RecordOf(const FileArea& area);

// The records one after the other, then zero records up to `count`.
std::vector<std::uint8_t> FileOf(const std::vector<MessageArea>& areas,
                                 std::size_t count = kMessageAreaCount);
std::vector<std::uint8_t> FileOf(const std::vector<Event>& events, std::size_t count = kEventCount);
std::vector<std::uint8_t> FileOf(const std::vector<FileArea>& areas,
                                 std::size_t count = kFileAreaCount);

// A whole board: the general record and records 1, 2, ... of the three tables.
struct Board {
  NamedRecord general{kGeneralRecordSize};
  std::vector<MessageArea> message_areas;
  std::vector<Event> events;
  std::vector<FileArea> file_areas;
};

// Writes the four input files into `directory` as the board's programs write them:
// the general record whole, each table as its full count of records.
void WriteBoard(const std::filesystem::path& directory, const Board& board);

// The four input files as bytes, for shapes a board never writes (short, long,
// empty); a file left as nullopt is not written at all. All four are present and
// empty by default.
struct InputFiles {
  std::optional<std::vector<std::uint8_t>> general = std::vector<std::uint8_t>{};
  std::optional<std::vector<std::uint8_t>> message_areas = std::vector<std::uint8_t>{};
  std::optional<std::vector<std::uint8_t>> events = std::vector<std::uint8_t>{};
  std::optional<std::vector<std::uint8_t>> file_areas = std::vector<std::uint8_t>{};
};

void WriteInputs(const std::filesystem::path& directory, const InputFiles& files);

// A small board with every converted field of the general record set, three
// message areas, four events and five file areas, one of them too short a name to
// be listed. (The bundled sample board in examples/ is another board, written by
// tools/make_sample_board.cc.)
Board EveryFieldBoard();

// Writes `bytes` to `path`, replacing what was there.
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

// The bytes of `text`, one for each character.
std::vector<std::uint8_t> Bytes(std::string_view text);

}  // namespace fixture

// SPDX-License-Identifier: MIT
// JsonWriter: the one writer of the inspector's JSON documents. Objects, arrays,
// members and values are written in order as they are met, and the writer puts
// the commas and colons, so no report places punctuation by hand:
//
//   JsonWriter json(out);
//   json.BeginObject().Member("format").String(kJsonFormat);
//   json.Member("files").BeginArray();
//   ... one object per file ...
//   json.EndArray().EndObject();
//
// It appends to a string that its owner may print and empty at any point, so a
// listing of many files is written as it goes and its memory stays that of one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The "format" member of every document: the name and version of its schema.
inline constexpr char kJsonFormat[] = "revertor-inspect/1";

class JsonWriter {
 public:
  explicit JsonWriter(std::string& out) : out_(out) {}
  JsonWriter(const JsonWriter&) = delete;
  JsonWriter& operator=(const JsonWriter&) = delete;

  JsonWriter& BeginObject();
  JsonWriter& EndObject();
  JsonWriter& BeginArray();
  JsonWriter& EndArray();
  // The name of the next member of the object being written; its value follows.
  JsonWriter& Member(std::string_view name);

  // `text`, ASCII or UTF-8, as a JSON string (see json_text.h for the escapes).
  JsonWriter& String(std::string_view text);
  // The bytes of a board text, decoded from code page 437.
  JsonWriter& CodePage437(std::span<const std::uint8_t> bytes);
  // The bytes as lower-case hexadecimal pairs, as a string.
  JsonWriter& Hex(std::span<const std::uint8_t> bytes);
  JsonWriter& Number(std::int64_t value);
  // An offset, a size or a count.
  JsonWriter& Count(std::uintmax_t value);
  JsonWriter& Bool(bool value);
  // `text`, or null when it is empty: a member that has no value, as a field that
  // has no name or a file without a note.
  JsonWriter& StringOrNull(std::string_view text);
  // `value`, or null when it is 0: an entry number outside a table.
  JsonWriter& CountOrNull(std::uintmax_t value);
  JsonWriter& Null();

 private:
  // Before a value or a member name: the comma that parts it from the one before,
  // unless it is the value of the member just named.
  void Separate();
  JsonWriter& Open(char bracket);
  JsonWriter& Close(char bracket);

  std::string& out_;
  // For each object or array still open: whether it has anything in it yet.
  std::vector<bool> filled_;
  bool after_name_ = false;
};

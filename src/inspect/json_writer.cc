// SPDX-License-Identifier: MIT
#include "inspect/json_writer.h"

#include "inspect/json_text.h"

// Keeps a JSON document punctuated by means of a stack that holds one flag per open object or
// array, set once something stands in it. Values, opening brackets and member names pass through
// Separate before they are appended, and Member leaves a mark that lets the value after it go
// without a comma. Callers must close what they open and give each member one value.
void JsonWriter::Separate() {
  if (after_name_) {
    after_name_ = false;
    return;
  }
  if (filled_.empty()) return;
  if (filled_.back()) out_ += ',';
  filled_.back() = true;
}

JsonWriter& JsonWriter::Open(char bracket) {
  Separate();
  out_ += bracket;
  // Pushed only after Separate has marked the enclosing level, so the next sibling there gets its
  // comma.
  filled_.push_back(false);
  return *this;
}

JsonWriter& JsonWriter::Close(char bracket) {
  out_ += bracket;
  filled_.pop_back();
  return *this;
}

JsonWriter& JsonWriter::BeginObject() { return Open('{'); }
JsonWriter& JsonWriter::EndObject() { return Close('}'); }
JsonWriter& JsonWriter::BeginArray() { return Open('['); }
JsonWriter& JsonWriter::EndArray() { return Close(']'); }

JsonWriter& JsonWriter::Member(std::string_view name) {
  Separate();
  AppendJsonString(out_, name);
  out_ += ':';
  after_name_ = true;
  return *this;
}

JsonWriter& JsonWriter::String(std::string_view text) {
  Separate();
  AppendJsonString(out_, text);
  return *this;
}

JsonWriter& JsonWriter::CodePage437(std::span<const std::uint8_t> bytes) {
  Separate();
  AppendJsonCodePage437(out_, bytes);
  return *this;
}

JsonWriter& JsonWriter::Hex(std::span<const std::uint8_t> bytes) {
  Separate();
  AppendJsonHex(out_, bytes);
  return *this;
}

JsonWriter& JsonWriter::Number(std::int64_t value) {
  Separate();
  AppendJsonNumber(out_, value);
  return *this;
}

JsonWriter& JsonWriter::Count(std::uintmax_t value) {
  Separate();
  AppendJsonCount(out_, value);
  return *this;
}

JsonWriter& JsonWriter::Bool(bool value) {
  Separate();
  out_ += value ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::StringOrNull(std::string_view text) {
  // No Separate here: Null and String each call it, and a second call would add a stray comma.
  return text.empty() ? Null() : String(text);
}

JsonWriter& JsonWriter::CountOrNull(std::uintmax_t value) {
  return value == 0 ? Null() : Count(value);
}

JsonWriter& JsonWriter::Null() {
  Separate();
  out_ += "null";
  return *this;
}

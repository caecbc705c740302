// SPDX-License-Identifier: MIT
// The pieces of the inspector's JSON documents: strings, numbers, objects and
// arrays, each given and returned as JSON text. Every string written is valid
// UTF-8 whatever bytes it came from, so the document parses for any input file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// `text`, which must be ASCII or UTF-8, as a JSON string with its quotes: its C0
// and C1 controls, DEL and the unseen controls of terminal_characters.h written as
// \u escapes, so that a terminal showing the document acts on none of them.
std::string JsonString(std::string_view text);

// The bytes of a board text, decoded from code page 437, as a JSON string.
std::string JsonCodePage437(std::span<const std::uint8_t> bytes);

// The bytes as lower-case hexadecimal pairs, without blanks, as a JSON string.
std::string JsonHex(std::span<const std::uint8_t> bytes);

std::string JsonNumber(std::int64_t value);
// An offset, a size or a count.
std::string JsonCount(std::uintmax_t value);

// The same, added to the end of `json`: a listing writes a value for every field
// of every entry, and a string of its own for each would be most of its time.
void AppendJsonString(std::string& json, std::string_view text);
void AppendJsonCodePage437(std::string& json, std::span<const std::uint8_t> bytes);
void AppendJsonHex(std::string& json, std::span<const std::uint8_t> bytes);
void AppendJsonNumber(std::string& json, std::int64_t value);
void AppendJsonCount(std::string& json, std::uintmax_t value);

// An object of the members in the order given; `member.second` is JSON already.
std::string JsonObject(const std::vector<std::pair<std::string_view, std::string>>& members);

// An array of elements that are JSON already.
std::string JsonArray(const std::vector<std::string>& elements);

inline constexpr char kJsonNull[] = "null";

// The "format" member of every document: the name and version of its schema.
inline constexpr char kJsonFormat[] = "revertor-inspect/1";

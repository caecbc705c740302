// SPDX-License-Identifier: MIT
// The pieces of the inspector's JSON documents as text: strings, numbers and
// hexadecimal strings, each added to the end of a document. Every string written is
// valid UTF-8 whatever bytes it came from, so the document parses for any input
// file. Documents are put together by JsonWriter (json_writer.h), which alone
// calls these.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// `text`, which must be ASCII or UTF-8, as a JSON string with its quotes: its C0
// and C1 controls, DEL and the unseen controls of terminal_characters.h written as
// \u escapes, so that a terminal showing the document acts on none of them.
void AppendJsonString(std::string& json, std::string_view text);

// The bytes of a board text, decoded from code page 437, as a JSON string.
void AppendJsonCodePage437(std::string& json, std::span<const std::uint8_t> bytes);

// The bytes as lower-case hexadecimal pairs, without blanks, as a JSON string.
void AppendJsonHex(std::string& json, std::span<const std::uint8_t> bytes);

void AppendJsonNumber(std::string& json, std::int64_t value);
// An offset, a size or a count.
void AppendJsonCount(std::string& json, std::uintmax_t value);

// SPDX-License-Identifier: MIT
// Telling UTF-8 from other bytes: the board's texts are code page 437, but the
// names of files are whatever bytes the directory holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The length of the UTF-8 sequence that starts `text` (1 for ASCII), or 0 when it
// is not one: a stray continuation byte, a cut or overlong sequence, a surrogate,
// a code point above U+10FFFF, or an empty `text`.
std::size_t Utf8SequenceLength(std::string_view text);

// The code point of the UTF-8 sequence of `length` bytes (as Utf8SequenceLength
// gave it, not 0) that starts `text`.
std::uint32_t CodePointOf(std::string_view text, std::size_t length);

// True when every byte of `text` belongs to a UTF-8 sequence.
bool IsUtf8(std::string_view text);

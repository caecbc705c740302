// SPDX-License-Identifier: MIT
// File and directory names as the inspector writes them. A name is whatever bytes
// the command line or the directory gave, and a byte that a terminal acts on (an
// escape sequence that sets the window title or the clipboard, a carriage return
// that lets the rest of a line overwrite it) must not reach the terminal raw: a
// board archive unpacked from elsewhere may hold a renamed copy of any of its
// files, which the inspector lists by its size.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "inspect/json_writer.h"

// `name` for a line of text, with every control byte shown as \xNN, as the
// characters of the board's texts are: the C0 controls, DEL, and the C1 controls,
// which are the bytes 0x80 .. 0x9F where the output is not UTF-8 and the
// characters U+0080 .. U+009F (each byte of them) where it is. The characters
// that deceive the eye, the unseen controls of terminal_characters.h, are shown
// each byte of their UTF-8 as \xNN in every locale (U+202E as \xE2\x80\xAE). Where
// the output is UTF-8 (see code_page_437.h), every byte that is not part of a
// UTF-8 sequence is shown as \xNN as well. Error lines, which hold names among the program's own
// words and the host's messages, are shown the same way as a whole.
std::string ShownName(std::string_view name);

// The JSON members of an object that names a file or a directory: `member` with
// the name as a JSON string (its bytes that are not UTF-8 given as U+FFFD, its
// controls and unseen controls as \u escapes) and,
// only when the name is not UTF-8, `hex_member` with its bytes in lower-case
// hexadecimal, from which the name can be had again byte for byte.
void WriteName(JsonWriter& json, std::string_view member, std::string_view hex_member,
               std::string_view name);

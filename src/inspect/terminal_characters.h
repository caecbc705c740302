// SPDX-License-Identifier: MIT
// How the characters of a name show on a terminal: the columns each takes, and the
// ones that show nothing of themselves yet change how the rest of the line reads.
// The tables are the program's own, not the host's wcwidth, so that a listing is
// fitted alike on Linux, on Windows and in the page.
#pragma once

#include <cstddef>
#include <cstdint>

// True for a character that is not seen but changes what is: a bidirectional
// control (U+061C, U+200E, U+200F, U+202A .. U+202E, U+2066 .. U+2069), which can
// turn "\u202ETAD.GFCavraT" into what reads as "TarvaCFG.DAT"; a zero-width
// character (U+200B .. U+200D) or the byte order mark U+FEFF, which make two
// names that look alike differ; and the line and paragraph separators U+2028 and
// U+2029, which break a line where nothing shows it.
bool IsUnseenControl(std::uint32_t code);

// The columns `code` takes on a terminal: 2 for the wide characters of East Asian
// scripts (the ideographs, kana, Hangul syllables, the full-width forms) and the
// emoji, 0 for a combining mark, which stands over the character before it, and for
// the unseen controls; 1 for every other character.
std::size_t ColumnsOfCharacter(std::uint32_t code);

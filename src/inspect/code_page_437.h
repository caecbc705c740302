// SPDX-License-Identifier: MIT
// The board's texts are in code page 437, the character set of the DOS consoles
// they were typed on: "Caf\x82" is "Café", and 0xB0 .. 0xDF draw boxes and shades.
// The host's converter (host/character_set.h) turns them into UTF-8.
#pragma once

#include <cstdint>
#include <string>

// Shows texts' characters of code page 437 as they are when the character set of
// the locale (as setlocale(LC_CTYPE, "") has chosen it) is UTF-8; in any other
// locale, and until this is called, every byte outside printable ASCII is shown
// as \xNN.
void ShowCodePage437InUtf8Locale();

// True once ShowCodePage437InUtf8Locale found a UTF-8 locale.
bool ShowsCodePage437();

// The UTF-8 of the code page 437 character `byte`, or "" when the converter
// cannot be had or gives nothing for it. Bytes below 0x80 are ASCII.
std::string Utf8OfCodePage437(std::uint8_t byte);

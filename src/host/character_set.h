// SPDX-License-Identifier: MIT
// The character sets of the host: whether what the user reads takes UTF-8, and the
// host's own converter from code page 437, the character set of the DOS consoles
// the board's texts were typed on.
#pragma once

#include <cstdint>
#include <string>

// True when the user's character set is UTF-8: the locale's (as setlocale(LC_CTYPE,
// "") has chosen it) on POSIX; always on Windows, whose console is written as
// characters and whose files and pipes get UTF-8.
bool HostCharacterSetIsUtf8();

// The UTF-8 of the code page 437 character `byte`, or "" when the host's converter
// cannot be had or gives nothing for it.
std::string HostUtf8OfCodePage437(std::uint8_t byte);

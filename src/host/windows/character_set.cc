// SPDX-License-Identifier: MIT
#include "host/character_set.h"

#include <windows.h>

// What the inspector writes always takes UTF-8: a console is given characters, not
// bytes, and a file or a pipe gets UTF-8 (host/program_text.h).
bool HostCharacterSetIsUtf8() { return true; }

std::string HostUtf8OfCodePage437(std::uint8_t byte) {
  char in = static_cast<char>(byte);
  wchar_t wide[2];
  int count = MultiByteToWideChar(437, 0, &in, 1, wide, 2);
  if (count <= 0) return "";
  char out[8];
  int size = WideCharToMultiByte(CP_UTF8, 0, wide, count, out, sizeof out, nullptr, nullptr);
  return size > 0 ? std::string(out, static_cast<std::size_t>(size)) : "";
}

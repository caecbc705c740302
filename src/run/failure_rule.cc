// SPDX-License-Identifier: MIT
#include "run/failure_rule.h"

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "host/process_end.h"

// FNV-1a of the file's base name, folded to 16 bits, so the number does not depend
// on where the sources were built.
std::uint16_t FileNumberOf(std::string_view path) {
  std::size_t slash = path.rfind('/');
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  std::uint32_t hash = 2166136261u;
  for (unsigned char c : path) hash = (hash ^ c) * 16777619u;
  return static_cast<std::uint16_t>(hash ^ hash >> 16);
}

std::string LocationOf(CallSite where) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X:%04X", FileNumberOf(where.file_name()),
                static_cast<unsigned>(where.line() & 0xFFFF));
  return text;
}

std::string RuntimeErrorMessage(DosError code, CallSite where) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", code);
  return "Runtime error " + std::string(digits) + " at " + LocationOf(where) + ".\r\n";
}

void EndWithRuntimeError(DosError code, CallSite where) {
  EndProcess(RuntimeErrorMessage(code, where), code);
}

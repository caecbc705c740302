// SPDX-License-Identifier: MIT
#include "run/file_presence.h"

#include "host/dos_names.h"

// Answers from the first directory match; shorter names pass through substr whole.
bool FileExists(const CountedText& name) {
  constexpr std::size_t kLongestName = 79;
  return FindFirstEntry(ViewOf(name).substr(0, kLongestName));
}

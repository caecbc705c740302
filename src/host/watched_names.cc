// SPDX-License-Identifier: MIT
#include "host/watched_names.h"

#include <cstddef>

namespace {

// Plain range arithmetic keeps the result independent of the locale: 'Q' gives 'q'.
unsigned char Folded(char c) {
  unsigned char byte = static_cast<unsigned char>(c);
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

bool SameLetters(std::string_view a, std::string_view b) {
  // With the lengths equal, the loop can index `b` by the size of `a`.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Folded(a[i]) != Folded(b[i])) return false;
  return true;
}

}  // namespace

bool IsWatchedName(std::string_view name, std::span<const std::string_view> names) {
  for (std::string_view wanted : names)
    if (SameLetters(name, wanted)) return true;
  // An empty `names` ends here too, so it matches nothing.
  return false;
}

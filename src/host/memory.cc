// SPDX-License-Identifier: MIT
#include "host/memory.h"

#include <cstdlib>

// Blocks come from malloc with unset contents and go back through free.
std::uint8_t* HostAllocate(std::size_t size) {
  return static_cast<std::uint8_t*>(std::malloc(size));
}

void HostRelease(std::uint8_t* block) { std::free(block); }

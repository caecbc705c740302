// SPDX-License-Identifier: MIT
// The one routine through which every buffer of the run is obtained, and its
// release; and the rule for every other request the run makes of the heap.
#pragma once

#include <cstddef>
#include <cstdint>

#include "run/call_site.h"

// A block of `size` bytes filled with zeros; a request that cannot be met ends the
// run with run-time error 203, located at the caller.
std::uint8_t* ObtainBuffer(std::size_t size, CallSite where = CallSite::Current());

void ReleaseBuffer(std::uint8_t* block);

// From here on, memory that the run asks for in any other way (a name, a step of a
// path's walk, a temporary name) and cannot have ends the run with run-time error
// 203 at a check of its own, as a refused buffer does. No exception is thrown:
// the C++ runtime may lack the memory to throw one.
void InstallMemoryRule();

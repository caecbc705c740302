// SPDX-License-Identifier: MIT
// The one routine through which every buffer of the run is obtained, and its
// release.
#pragma once

#include <cstddef>
#include <cstdint>

#include "run/call_site.h"

// A block of `size` bytes filled with zeros; a request that cannot be met ends the
// run with run-time error 203, located at the caller.
std::uint8_t* ObtainBuffer(std::size_t size, CallSite where = CallSite::Current());

void ReleaseBuffer(std::uint8_t* block);

// SPDX-License-Identifier: MIT
// Dynamic memory for the run's buffers. A request that cannot be met gives nullptr;
// the caller ends the run.
#pragma once

#include <cstddef>
#include <cstdint>

std::uint8_t* HostAllocate(std::size_t size);
void HostRelease(std::uint8_t* block);

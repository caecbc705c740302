// SPDX-License-Identifier: MIT
#include "run/buffers.h"

#include <cstring>
#include <new>

#include "host/memory.h"
#include "run/failure_rule.h"

// Turns a refused heap request into the end of the run, so a caller gets a zeroed block without a
// check of its own.
std::uint8_t* ObtainBuffer(std::size_t size, CallSite where) {
  std::uint8_t* block = HostAllocate(size);
  if (block == nullptr) EndWithRuntimeError(kDosOutOfMemory, where, kBufferRequest);
  std::memset(block, 0, size);
  return block;
}

void ReleaseBuffer(std::uint8_t* block) { HostRelease(block); }

namespace {

[[noreturn]] void EndOnRefusedMemory() {
  // Current() is called here, so every request refused through the handler reports this one
  // location.
  EndWithRuntimeError(kDosOutOfMemory, CallSite::Current(), kMemoryRequest);
}

}  // namespace

// The handler does not return, so operator new neither retries nor throws.
void InstallMemoryRule() { std::set_new_handler(EndOnRefusedMemory); }

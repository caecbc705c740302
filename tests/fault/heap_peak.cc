// SPDX-License-Identifier: MIT
// Preloaded into the revertor binary by the heap budget test: every request to
// malloc, calloc, realloc and operator new is passed on to the allocator behind,
// and the bytes asked for by the blocks still live are summed. Counting starts at
// the first request of REVERTOR_TEST_HEAP_FROM_SIZE bytes, the run's first work
// buffer, so what the loader and the C++ runtime take for themselves before the run
// begins is left out. At exit the greatest sum reached is written to the file named
// by REVERTOR_TEST_HEAP_LOG as "peak N" and a line end.
//
// Blocks are known by their address in a table of fixed size here; a block counted
// and then freed leaves the sum. Aligned requests (posix_memalign, aligned new) are
// not counted; the run makes none.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "preload_support.h"

namespace {

using preload::early_heap;
using preload::EarlyAllocate;
using preload::IsEarly;

using MallocFunction = void* (*)(std::size_t);
using CallocFunction = void* (*)(std::size_t, std::size_t);
using ReallocFunction = void* (*)(void*, std::size_t);
using FreeFunction = void (*)(void*);

MallocFunction next_malloc = nullptr;
CallocFunction next_calloc = nullptr;
ReallocFunction next_realloc = nullptr;
FreeFunction next_free = nullptr;
bool resolving = false;

bool Resolve() {
  if (next_free != nullptr) return true;
  if (resolving) return false;
  resolving = true;
  next_malloc = reinterpret_cast<MallocFunction>(dlsym(RTLD_NEXT, "malloc"));
  next_calloc = reinterpret_cast<CallocFunction>(dlsym(RTLD_NEXT, "calloc"));
  next_realloc = reinterpret_cast<ReallocFunction>(dlsym(RTLD_NEXT, "realloc"));
  next_free = reinterpret_cast<FreeFunction>(dlsym(RTLD_NEXT, "free"));
  resolving = false;
  return next_free != nullptr;
}

// The live counted blocks: open addressing on the address, a removed block leaving
// a tombstone so that the blocks after it are still found.
struct Slot {
  void* block;
  std::size_t size;
};
constexpr std::size_t kSlots = 1 << 14;
void* const kRemoved = early_heap + sizeof early_heap - 1;
Slot slots[kSlots];

bool counting = false;
bool table_full = false;
std::size_t live = 0;
std::size_t peak = 0;

std::size_t SlotOf(const void* block) {
  return (reinterpret_cast<std::uintptr_t>(block) >> 4) * 2654435761u % kSlots;
}

// The request size that starts the counting; 0 when none is named.
std::size_t FromSize() { return preload::NumberIn("REVERTOR_TEST_HEAP_FROM_SIZE"); }

void Count(void* block, std::size_t size) {
  if (block == nullptr) return;
  if (!counting) {
    if (size != FromSize()) return;
    counting = true;
  }
  for (std::size_t i = SlotOf(block), n = 0; n < kSlots; i = (i + 1) % kSlots, ++n)
    if (slots[i].block == nullptr || slots[i].block == kRemoved) {
      slots[i] = {block, size};
      live += size;
      if (live > peak) peak = live;
      return;
    }
  table_full = true;
}

void Uncount(void* block) {
  if (block == nullptr || !counting) return;
  for (std::size_t i = SlotOf(block), n = 0; n < kSlots && slots[i].block != nullptr;
       i = (i + 1) % kSlots, ++n)
    if (slots[i].block == block) {
      live -= slots[i].size;
      slots[i].block = kRemoved;
      return;
    }
}

void WriteLog() {
  const char* log = std::getenv("REVERTOR_TEST_HEAP_LOG");
  if (log == nullptr) return;
  int handle = open(log, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (handle < 0) return;
  char line[48] = "peak ";
  std::size_t length = std::strlen(line);
  preload::AppendDecimal(line, length, peak);
  if (table_full) {
    std::memcpy(line + length, " table full", 11);
    length += 11;
  }
  line[length++] = '\n';
  (void)!write(handle, line, length);
  close(handle);
}

__attribute__((destructor)) void AtExit() { WriteLog(); }

}  // namespace

extern "C" void* malloc(std::size_t size) {
  if (!Resolve()) return EarlyAllocate(size);
  void* block = next_malloc(size);
  Count(block, size);
  return block;
}

extern "C" void* calloc(std::size_t count, std::size_t size) {
  if (!Resolve()) {
    void* block = EarlyAllocate(count * size);
    if (block != nullptr) std::memset(block, 0, count * size);
    return block;
  }
  void* block = next_calloc(count, size);
  Count(block, count * size);
  return block;
}

extern "C" void* realloc(void* block, std::size_t size) {
  if (!Resolve() || IsEarly(block)) {
    void* moved = Resolve() ? malloc(size) : EarlyAllocate(size);
    if (moved != nullptr && block != nullptr) {
      std::size_t room =
          static_cast<std::size_t>(early_heap + sizeof early_heap - static_cast<char*>(block));
      std::memcpy(moved, block, size < room ? size : room);
    }
    return moved;
  }
  void* moved = next_realloc(block, size);
  // A refused realloc leaves the old block as it was, still live.
  if (moved == nullptr && size != 0) return nullptr;
  Uncount(block);
  Count(moved, size);
  return moved;
}

extern "C" void free(void* block) {
  if (block == nullptr || IsEarly(block)) return;
  if (!Resolve()) return;
  Uncount(block);
  next_free(block);
}

void* operator new(std::size_t size) {
  if (void* block = malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return malloc(size == 0 ? 1 : size);
}
void operator delete(void* block) noexcept { free(block); }
void operator delete[](void* block) noexcept { free(block); }
void operator delete(void* block, std::size_t) noexcept { free(block); }
void operator delete[](void* block, std::size_t) noexcept { free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { free(block); }

// SPDX-License-Identifier: MIT
// Preloaded into the revertor binary built without the sanitizers by the refused
// memory test: operator new refuses the N-th request (N in
// REVERTOR_TEST_REFUSE_NEW_COUNT) made after the run's first work buffer was asked
// for (the first malloc of 2084 bytes, so that what the C++ runtime asks for at
// start-up is left out), and then does what the standard operator new does when the
// heap cannot meet a request: it calls the new handler if one is installed, and
// throws std::bad_alloc if none is. Every other request is passed on to malloc. The
// run's buffers come from malloc itself, so only the memory the run asks for beyond
// them is counted: names, the steps of a path's walk, a link's target. Each refusal
// is noted in the file named by REVERTOR_TEST_REFUSE_NEW_LOG as "refused N bytes",
// so a test can tell that a request was refused.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>

#include "preload_support.h"

namespace {

constexpr std::size_t kFirstWorkBuffer = 2084;

using MallocFunction = void* (*)(std::size_t);
MallocFunction next_malloc = nullptr;
bool resolving = false;

// Whether the run's first work buffer was asked for, and the requests of operator
// new since.
bool counting = false;
std::size_t counted_requests = 0;

void NoteRefusal(std::size_t size) {
  const char* log = std::getenv("REVERTOR_TEST_REFUSE_NEW_LOG");
  if (log == nullptr) return;
  int handle = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (handle < 0) return;
  char line[48] = "refused ";
  std::size_t length = std::strlen(line);
  preload::AppendDecimal(line, length, size);
  std::memcpy(line + length, " bytes\n", 7);
  length += 7;
  (void)!write(handle, line, length);
  close(handle);
}

}  // namespace

extern "C" void* malloc(std::size_t size) {
  if (next_malloc == nullptr) {
    if (resolving) return preload::EarlyAllocate(size);
    resolving = true;
    next_malloc = reinterpret_cast<MallocFunction>(dlsym(RTLD_NEXT, "malloc"));
    resolving = false;
    if (next_malloc == nullptr) return nullptr;
  }
  if (size == kFirstWorkBuffer) counting = true;
  return next_malloc(size);
}

void* operator new(std::size_t size) {
  if (size == 0) size = 1;
  for (;;) {
    bool refused =
        counting && ++counted_requests == preload::NumberIn("REVERTOR_TEST_REFUSE_NEW_COUNT");
    if (!refused) {
      if (void* block = malloc(size)) return block;
    } else {
      NoteRefusal(size);
    }
    std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) throw std::bad_alloc();
    handler();
  }
}

void* operator new[](std::size_t size) { return operator new(size); }

// SPDX-License-Identifier: MIT
// Preloaded into the revertor binary by the fault tests: `malloc` refuses every
// request of the size named by REVERTOR_TEST_FAIL_MALLOC_SIZE, as a heap that cannot
// meet it would, and passes all other requests on to the allocator behind it. With
// REVERTOR_TEST_FAIL_MALLOC_COUNT set to N, only the N-th request of that size is
// refused, so each of a run of equal requests can be made to fail in turn. Each
// refusal is noted in the file named by REVERTOR_TEST_FAIL_MALLOC_LOG, so a test can
// tell that the request it meant was the one refused.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "preload_support.h"

namespace {

using preload::EarlyAllocate;
using preload::NumberIn;

using MallocFunction = void* (*)(std::size_t);

MallocFunction next_malloc = nullptr;
bool resolving = false;

// Requests of the refused size so far.
std::size_t requests_of_size = 0;

void NoteRefusal(std::size_t size) {
  const char* log = std::getenv("REVERTOR_TEST_FAIL_MALLOC_LOG");
  if (log == nullptr) return;
  int handle = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (handle < 0) return;
  char line[40] = "refused ";
  std::size_t length = std::strlen(line);
  preload::AppendDecimal(line, length, size);
  line[length++] = '\n';
  (void)!write(handle, line, length);
  close(handle);
}

}  // namespace

extern "C" void* malloc(std::size_t size) {
  if (next_malloc == nullptr) {
    if (resolving) return EarlyAllocate(size);
    resolving = true;
    next_malloc = reinterpret_cast<MallocFunction>(dlsym(RTLD_NEXT, "malloc"));
    resolving = false;
    if (next_malloc == nullptr) return nullptr;
  }
  std::size_t refused = NumberIn("REVERTOR_TEST_FAIL_MALLOC_SIZE");
  if (refused != 0 && size == refused) {
    ++requests_of_size;
    std::size_t only = NumberIn("REVERTOR_TEST_FAIL_MALLOC_COUNT");
    if (only != 0 && requests_of_size != only) return next_malloc(size);
    NoteRefusal(size);
    errno = ENOMEM;
    return nullptr;
  }
  return next_malloc(size);
}

// SPDX-License-Identifier: MIT
// Preloaded into the revertor binary by the fault tests: `malloc` refuses every
// request of the size named by REVERTOR_TEST_FAIL_MALLOC_SIZE, as a heap that cannot
// meet it would, and passes all other requests on to the allocator behind it. With
// REVERTOR_TEST_FAIL_MALLOC_COUNT set to N, only the N-th request of that size is
// refused, so each of a run of equal requests can be made to fail in turn. Each
// refusal is noted in the file named by REVERTOR_TEST_FAIL_MALLOC_LOG, so a test can
// tell that the request it meant was the one refused.
//
// With REVERTOR_TEST_FAIL_MALLOC_FROM set to a size in place of a size to refuse,
// requests of any size count, from the first of that size on (the run's first
// buffer, so that what the C++ runtime asks for before the run is left out), except
// those of the sizes listed, comma-separated, in REVERTOR_TEST_FAIL_MALLOC_EXCEPT;
// the COUNT-th of them is refused.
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

// Requests counted for refusal so far.
std::size_t counted_requests = 0;
// Whether requests of any size count yet.
bool counting_from = false;

// Whether `size` is one of the comma-separated numbers in the variable `name`.
bool Listed(const char* name, std::size_t size) {
  const char* text = std::getenv(name);
  while (text != nullptr && *text != '\0') {
    std::size_t number = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
      number = number * 10 + static_cast<std::size_t>(*text - '0');
    if (number == size) return true;
    if (*text == ',')
      ++text;
    else
      break;
  }
  return false;
}

// Whether the request is one of those counted for refusal.
bool Counted(std::size_t size) {
  std::size_t from = NumberIn("REVERTOR_TEST_FAIL_MALLOC_FROM");
  if (from == 0) {
    std::size_t refused = NumberIn("REVERTOR_TEST_FAIL_MALLOC_SIZE");
    return refused != 0 && size == refused;
  }
  if (size == from) counting_from = true;
  return counting_from && !Listed("REVERTOR_TEST_FAIL_MALLOC_EXCEPT", size);
}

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
  if (Counted(size)) {
    ++counted_requests;
    std::size_t only = NumberIn("REVERTOR_TEST_FAIL_MALLOC_COUNT");
    if (only != 0 && counted_requests != only) return next_malloc(size);
    NoteRefusal(size);
    errno = ENOMEM;
    return nullptr;
  }
  return next_malloc(size);
}

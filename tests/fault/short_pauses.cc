// SPDX-License-Identifier: MIT
// Preloaded into the revertor binary by the tests that check what a run reads,
// writes and shows, but not when: a sleep to a deadline on the monotonic clock, which
// is how the run pauses, returns at once, as it does when the deadline has passed.
// Every other clock_nanosleep is passed on to the C library's. Each sleep cut short
// is noted in the file named by REVERTOR_TEST_PAUSE_LOG, if it is set, as "pause N"
// with the whole milliseconds that were left to the deadline.
#include <dlfcn.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

#include "preload_support.h"

namespace {

using ClockNanosleepFunction = int (*)(clockid_t, int, const timespec*, timespec*);

void NotePause(const timespec* deadline) {
  const char* log = std::getenv("REVERTOR_TEST_PAUSE_LOG");
  if (log == nullptr) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  long long left = (static_cast<long long>(deadline->tv_sec) - now.tv_sec) * 1000 +
                   (deadline->tv_nsec - now.tv_nsec) / 1000000;
  int handle = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (handle < 0) return;
  char line[40] = "pause ";
  std::size_t length = std::strlen(line);
  preload::AppendDecimal(line, length, left > 0 ? static_cast<std::size_t>(left) : 0);
  line[length++] = '\n';
  (void)!write(handle, line, length);
  close(handle);
}

}  // namespace

extern "C" int clock_nanosleep(clockid_t clock, int flags, const timespec* request,
                               timespec* remaining) {
  if (clock == CLOCK_MONOTONIC && (flags & TIMER_ABSTIME) != 0 && request != nullptr) {
    NotePause(request);
    return 0;
  }
  static ClockNanosleepFunction next = nullptr;
  if (next == nullptr)
    next = reinterpret_cast<ClockNanosleepFunction>(dlsym(RTLD_NEXT, "clock_nanosleep"));
  if (next == nullptr) return ENOSYS;
  return next(clock, flags, request, remaining);
}

// SPDX-License-Identifier: MIT
#include "host/clock.h"

#include <time.h>

#include <cerrno>

// Sleeps to a fixed monotonic deadline, so an interrupting signal does not lengthen the wait.
void Pause(unsigned milliseconds) {
  timespec deadline;
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += milliseconds / 1000;
  deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
  // 1500 ms from 0.7 s makes 1.2e9 nanoseconds, so a second is carried.
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000L;
  }
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
}

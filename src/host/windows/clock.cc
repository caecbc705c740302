// SPDX-License-Identifier: MIT
#include "host/clock.h"

#include <windows.h>

// Sleeps to a deadline on the performance counter, so each pause lasts its full time
// whatever the granularity of Sleep.
void Pause(unsigned milliseconds) {
  LARGE_INTEGER frequency, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&now);
  const LONGLONG deadline = now.QuadPart + frequency.QuadPart * milliseconds / 1000;
  while (QueryPerformanceCounter(&now), now.QuadPart < deadline) {
    LONGLONG left = deadline - now.QuadPart;
    Sleep(static_cast<DWORD>((left * 1000 + frequency.QuadPart - 1) / frequency.QuadPart));
  }
}

// SPDX-License-Identifier: MIT
// The page's build: a run there is started by the page for each conversion, and the
// browser has no directory to watch, so --watch is refused as a wrong argument.
#include <cstdio>

#include "driver/watch_run.h"
#include "host/exit_statuses.h"

int RunWatch() {
  std::fputs("revertor: --watch is not available in the browser\n", stderr);
  return kUsageError;
}

// SPDX-License-Identifier: MIT
#include "host/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

DosError FillClosedStandardStreams() {
  for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
    if (fcntl(stream, F_GETFD) >= 0 || errno != EBADF) continue;
    // The lowest free number is this one, since those below it are open by now.
    int null_device = open("/dev/null", O_RDONLY);
    if (null_device < 0) return DosErrorOf(errno, DosOperation::kOpen);
    if (null_device != stream) {
      bool moved = dup2(null_device, stream) == stream;
      close(null_device);
      if (!moved) return DosErrorOf(errno, DosOperation::kOpen);
    }
  }
  return kDosOk;
}

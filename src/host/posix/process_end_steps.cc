// SPDX-License-Identifier: MIT
#include "host/process_end_steps.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace {

void WriteAllOf(int stream, std::string_view text) {
  while (!text.empty()) {
    ssize_t count = write(stream, text.data(), text.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    // After a short write, say 3 of 10 bytes, the next round sends the other 7.
    text.remove_prefix(static_cast<std::size_t>(count));
  }
}

}  // namespace

void HoldSignalsToTheEnd() {
  sigset_t all;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, nullptr);
}

void WriteFinalText(std::string_view text) { WriteAllOf(STDOUT_FILENO, text); }

// Runs no atexit handlers and flushes no stdio buffers, so buffered text must be flushed before
// this.
void ExitNow(int status) { _exit(status); }

void WriteStopNote(std::string_view note) {
  if (isatty(STDOUT_FILENO)) return;
  WriteAllOf(STDERR_FILENO, note);
}

// SPDX-License-Identifier: MIT
#include "host/process_end.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include "host/console.h"
#include "host/posix/end_clean_up.h"

void CleanUpForEnd(std::string_view final_text) {
  // From here on no handler of the run comes between: not a stop that would draw the
  // screen again over the final text, nor a second termination signal.
  sigset_t all;
  sigfillset(&all);
  sigprocmask(SIG_BLOCK, &all, nullptr);
  RunEndCleanUp();
  // Nothing is left to report a failed write to: the text goes out as far as it can.
  while (!final_text.empty()) {
    ssize_t count = write(STDOUT_FILENO, final_text.data(), final_text.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    final_text.remove_prefix(static_cast<std::size_t>(count));
  }
  ConsoleRestore();
}

void NoteOnStandardError(std::string_view note) {
  if (isatty(STDOUT_FILENO)) return;
  while (!note.empty()) {
    ssize_t count = write(STDERR_FILENO, note.data(), note.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    note.remove_prefix(static_cast<std::size_t>(count));
  }
}

void EndProcess(std::string_view final_text, int status, std::string_view note) {
  CleanUpForEnd(final_text);
  NoteOnStandardError(note);
  _exit(status);
}

// SPDX-License-Identifier: MIT
// Preloaded into revertor and the inspector by the standard stream tests: after
// every `read` and `pread`, a line goes to standard error (descriptor 2), as a library that reports
// a problem there would write it, and a read through one of the standard descriptors 0, 1 and 2 is
// noted in the file named by REVERTOR_TEST_CHATTER_LOG. The run never reads its standard streams,
// so such a read is of a file that took a closed stream's number, and the line written after it
// goes into that file if the file is on descriptor 2.
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

constexpr char kChatter[] = "a library's message on standard error\n";

void NoteStandardRead(int handle) {
  const char* log = std::getenv("REVERTOR_TEST_CHATTER_LOG");
  if (log == nullptr) return;
  int note = static_cast<int>(
      syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666));
  if (note < 0) return;
  char line[] = "read from descriptor N\n";
  line[sizeof line - 3] = static_cast<char>('0' + handle);
  (void)!syscall(SYS_write, note, line, sizeof line - 1);
  close(note);
}

// Notes a read through `handle` and writes the line, keeping the read's errno.
ssize_t AfterRead(int handle, ssize_t count) {
  int cause = errno;
  if (handle >= 0 && handle <= 2) NoteStandardRead(handle);
  (void)!syscall(SYS_write, 2, kChatter, sizeof kChatter - 1);
  errno = cause;
  return count;
}

}  // namespace

extern "C" ssize_t read(int handle, void* into, std::size_t size) {
  return AfterRead(handle, syscall(SYS_read, handle, into, size));
}

extern "C" ssize_t pread(int handle, void* into, std::size_t size, off_t offset) {
  return AfterRead(handle, syscall(SYS_pread64, handle, into, size, offset));
}

extern "C" ssize_t pread64(int handle, void* into, std::size_t size, off_t offset) {
  return AfterRead(handle, syscall(SYS_pread64, handle, into, size, offset));
}

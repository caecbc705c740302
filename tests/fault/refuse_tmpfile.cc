// SPDX-License-Identifier: MIT
// Preloaded into the revertor binary by the fallback tests: `openat` refuses to make
// a file without a name (O_TMPFILE) with EOPNOTSUPP, as a file system without such
// files does (FAT, many network file systems), and passes every other call on to the
// kernel. Each refusal is counted in the file named by REVERTOR_TEST_TMPFILE_LOG, so
// a test can tell that the fallback was taken.
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>

namespace {

void NoteRefusal() {
  const char* log = std::getenv("REVERTOR_TEST_TMPFILE_LOG");
  if (log == nullptr) return;
  int handle = static_cast<int>(
      syscall(SYS_openat, AT_FDCWD, log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666));
  if (handle < 0) return;
  (void)!write(handle, "refused O_TMPFILE\n", 18);
  close(handle);
}

int OpenAt(int directory, const char* path, int flags, mode_t mode) {
  if ((flags & O_TMPFILE) == O_TMPFILE) {
    NoteRefusal();
    errno = EOPNOTSUPP;
    return -1;
  }
  return static_cast<int>(syscall(SYS_openat, directory, path, flags, mode));
}

mode_t ModeOf(int flags, va_list arguments) {
  bool has_mode = (flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE;
  return has_mode ? static_cast<mode_t>(va_arg(arguments, int)) : 0;
}

}  // namespace

extern "C" int openat(int directory, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  return OpenAt(directory, path, flags, mode);
}

extern "C" int openat64(int directory, const char* path, int flags, ...) {
  va_list arguments;
  va_start(arguments, flags);
  mode_t mode = ModeOf(flags, arguments);
  va_end(arguments);
  return OpenAt(directory, path, flags, mode);
}

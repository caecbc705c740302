// SPDX-License-Identifier: MIT
#include "host/posix/opened_entry.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

bool IsReadOnly(const struct stat& info) {
  return S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) == 0;
}

bool IsRefusedKind(const struct stat& info) {
  return S_ISDIR(info.st_mode) || S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode);
}

bool StillTheWalkedEntry(const WalkedPath& walked) {
  struct stat now;
  return fstatat(walked.directory, walked.entry.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
         IsSameEntry(walked, now);
}

int OpenWalked(WalkedPath& walked, int flags, DosError& error) {
  int handle = openat(walked.directory, walked.entry.c_str(),
                      flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
  if (handle < 0) {
    // The entry is a bare name, so ELOOP says that it has become a link since the
    // walk checked it. Another failure may come from what took the name since (a FIFO
    // without a reader says ENXIO), or from its going. A walk again decides.
    const int cause = errno;
    walked.changed = cause == ELOOP || (walked.exists && !StillTheWalkedEntry(walked));
    error = cause == ELOOP ? kDosAccessDenied : DosErrorOf(cause, DosOperation::kOpen);
    return -1;
  }
  struct stat info;
  bool known = fstat(handle, &info) == 0;
  bool same = known && (walked.exists ? IsSameEntry(walked, info) : !IsRefusedKind(info));
  // A terminal would make the run wait for somebody to type, or to let output on.
  if (same && S_ISCHR(info.st_mode) && isatty(handle)) same = false;
  if (!same) {
    walked.changed = known && walked.exists && !IsSameEntry(walked, info);
    close(handle);
    error = kDosAccessDenied;
    return -1;
  }
  // O_NONBLOCK does nothing to a regular file; a device reads and writes waiting
  // again (the handle was opened with no other status flag to keep).
  if (!S_ISREG(info.st_mode)) fcntl(handle, F_SETFL, 0);
  return handle;
}

// SPDX-License-Identifier: MIT
#include "host/posix/in_place_write.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace {

// Writes all of `bytes` at `offset`; 0 or the errno value (EFBIG for a write that
// stores nothing, as a file size limit does).
int WriteAllAt(int handle, std::span<const std::uint8_t> bytes, off_t offset) {
  std::size_t stored = 0;
  while (stored < bytes.size()) {
    ssize_t count = pwrite(handle, bytes.data() + stored, bytes.size() - stored,
                           offset + static_cast<off_t>(stored));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return errno;
    if (count == 0) return EFBIG;
    stored += static_cast<std::size_t>(count);
  }
  return 0;
}

// Whether fallocate failed only because this file system or file has no such call.
bool HasNoReservation(int cause) {
  return cause == EOPNOTSUPP || cause == ENOSYS || cause == ENODEV || cause == EINVAL;
}

// Ends a rewrite that failed before the old bytes were reached: what was added
// beyond the old end goes again, and the file gets back the modification time of
// its old content, which it holds unchanged (a write that fails may have set it).
DosError GiveBackOldLength(int handle, const struct stat& old, int cause) {
  struct stat now;
  if (fstat(handle, &now) == 0 && now.st_size != old.st_size) (void)!ftruncate(handle, old.st_size);
  const timespec times[2] = {{0, UTIME_OMIT}, old.st_mtim};
  (void)!futimens(handle, times);
  return DosErrorOf(cause, DosOperation::kWrite);
}

}  // namespace

DosError RewriteInPlace(int handle, std::span<const std::uint8_t> content) {
  struct stat old;
  if (fstat(handle, &old) != 0) return DosErrorOf(errno, DosOperation::kWrite);
  const off_t old_size = old.st_size;
  const auto new_size = static_cast<off_t>(content.size());

  // A file size limit stops every write past it, over old bytes too.
  struct rlimit limit;
  if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      static_cast<rlim_t>(new_size) > limit.rlim_cur)
    return kDosDiskWriteError;
  if (new_size > 0 && fallocate(handle, 0, 0, new_size) != 0 && !HasNoReservation(errno))
    return GiveBackOldLength(handle, old, errno);
  if (new_size > old_size)
    if (int cause =
            WriteAllAt(handle, content.subspan(static_cast<std::size_t>(old_size)), old_size))
      return GiveBackOldLength(handle, old, cause);

  // From here on the old bytes change.
  std::size_t over_old = new_size < old_size ? content.size() : static_cast<std::size_t>(old_size);
  if (int cause = WriteAllAt(handle, content.first(over_old), 0))
    return DosErrorOf(cause, DosOperation::kWrite);
  if (new_size < old_size && ftruncate(handle, new_size) != 0)
    return DosErrorOf(errno, DosOperation::kWrite);
  return kDosOk;
}

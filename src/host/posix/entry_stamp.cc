// SPDX-License-Identifier: MIT
#include "host/entry_stamp.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/dos_names.h"

namespace {

std::int64_t NanosecondsOf(const timespec& time) {
  return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}

void TakeStatus(const struct stat& status, EntryStamp& stamp) {
  stamp.size = static_cast<std::uint64_t>(status.st_size);
  stamp.modified = NanosecondsOf(status.st_mtim);
  stamp.changed = NanosecondsOf(status.st_ctim);
  stamp.device = status.st_dev;
  stamp.identity = status.st_ino;
}

}  // namespace

EntryStamp StampOf(std::string_view name, std::size_t span) {
  EntryStamp stamp;
  std::string path = HostNameOf(name);
  struct stat status {};
  // Any entry counts as there, as for the run's presence test: a dangling link too.
  if (lstat(path.c_str(), &status) != 0) return stamp;
  stamp.present = true;
  TakeStatus(status, stamp);
  // Without waiting, so a FIFO or a device under the name does not hold the watch.
  int handle = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (handle < 0) return stamp;
  if (fstat(handle, &status) == 0 && S_ISREG(status.st_mode)) {
    TakeStatus(status, stamp);
    stamp.bytes.resize(span);
    std::size_t filled = 0;
    while (filled < span) {
      ssize_t count = read(handle, stamp.bytes.data() + filled, span - filled);
      if (count < 0 && errno == EINTR) continue;
      if (count <= 0) break;
      filled += static_cast<std::size_t>(count);
    }
    stamp.bytes.resize(filled);
  }
  close(handle);
  return stamp;
}

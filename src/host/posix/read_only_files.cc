// SPDX-License-Identifier: MIT
#include "host/read_only_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

EntryKind KindOf(mode_t mode) {
  if (S_ISREG(mode)) return EntryKind::kRegular;
  if (S_ISDIR(mode)) return EntryKind::kDirectory;
  return EntryKind::kOther;
}

}  // namespace

ReadOnlyFile OpenReadOnly(const std::string& path) {
  ReadOnlyFile file;
  // O_NONBLOCK: a FIFO without a writer opens at once instead of waiting for one,
  // and a serial line without waiting for its carrier; O_NOCTTY: a terminal never
  // becomes the controlling one. Either is refused by its kind below.
  int handle = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (handle < 0) {
    int error = errno;
    // A socket cannot be opened at all; say what it is rather than the errno's words.
    struct stat info;
    bool socket = error == ENXIO && stat(path.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
    file.why = socket ? "is not a regular file" : std::strerror(error);
    return file;
  }
  struct stat info;
  if (fstat(handle, &info) != 0) {
    file.why = std::strerror(errno);
    close(handle);
    return file;
  }
  file.handle = handle;
  file.kind = KindOf(info.st_mode);
  if (file.kind == EntryKind::kRegular) {
    file.size = static_cast<std::uintmax_t>(info.st_size);
    // A regular file's reads never wait; the flag is cleared all the same so that
    // reads behave as on any file opened the ordinary way.
    int flags = fcntl(handle, F_GETFL);
    if (flags >= 0) fcntl(handle, F_SETFL, flags & ~O_NONBLOCK);
  }
  return file;
}

std::ptrdiff_t ReadFromStart(ReadOnlyFile& file, std::span<std::uint8_t> into) {
  std::size_t filled = 0;
  while (filled < into.size()) {
    ssize_t count = pread(static_cast<int>(file.handle), into.data() + filled, into.size() - filled,
                          static_cast<off_t>(filled));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      file.why = std::strerror(errno);
      return -1;
    }
    if (count == 0) break;
    filled += static_cast<std::size_t>(count);
  }
  return static_cast<std::ptrdiff_t>(filled);
}

void CloseReadOnly(ReadOnlyFile& file) {
  if (file.handle >= 0) close(static_cast<int>(file.handle));
  file.handle = -1;
}

LookUp LookUpEntry(const std::string& path, bool follow, std::string& why) {
  struct stat info;
  int looked = follow ? stat(path.c_str(), &info) : lstat(path.c_str(), &info);
  if (looked != 0) {
    why = std::strerror(errno);
    return errno == ENOENT || errno == ENOTDIR ? LookUp::kMissing : LookUp::kFailed;
  }
  switch (KindOf(info.st_mode)) {
    case EntryKind::kRegular:
      return LookUp::kRegular;
    case EntryKind::kDirectory:
      return LookUp::kDirectory;
    case EntryKind::kOther:
      break;
  }
  return LookUp::kOther;
}

std::string LastPartOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string PathIn(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  return directory.back() == '/' ? directory + name : directory + "/" + name;
}

// SPDX-License-Identifier: MIT
// Write permission as the kernel grants it to this process: AT_EACCESS asks for
// the effective user and groups, which are the ones an open for writing is
// checked against, and the answer takes in access lists and read-only mounts.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/read_only_files.h"

bool HasReadOnlyMark(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && (info.st_mode & S_IWUSR) == 0;
}

bool MayWrite(const std::string& path) {
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return true;
  return errno != EACCES && errno != EPERM && errno != EROFS;
}

// SPDX-License-Identifier: MIT
// Write permission as the kernel grants it to this process: AT_EACCESS asks for
// the effective user and groups, which are the ones an open for writing is
// checked against, and the answer takes in access lists and read-only mounts.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/read_only_files.h"

bool MayWrite(const std::string& path) {
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0) return true;
  return errno != EACCES && errno != EPERM && errno != EROFS;
}

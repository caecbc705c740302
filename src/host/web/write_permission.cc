// SPDX-License-Identifier: MIT
// Write permission on the page's in-memory file system, which has one user: the
// owner's write bit of the entry's mode decides, for a file as for a directory.
#include <sys/stat.h>

#include "host/read_only_files.h"

bool HasReadOnlyMark(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && (info.st_mode & S_IWUSR) == 0;
}

bool MayWrite(const std::string& path) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return true;
  return (info.st_mode & S_IWUSR) != 0;
}

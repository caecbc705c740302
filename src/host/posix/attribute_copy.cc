// SPDX-License-Identifier: MIT
#include "host/posix/attribute_copy.h"

#include <linux/limits.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

// Module-level rather than on the heap or the stack: a list of names and a value
// can each be 64 KiB.
char old_names[XATTR_LIST_MAX];
char new_names[XATTR_LIST_MAX];
char value[XATTR_SIZE_MAX];
char new_value[XATTR_SIZE_MAX];

// The length of the list, 0 where the file system keeps no attributes; -1 on error.
ssize_t Listed(ssize_t length) {
  if (length < 0 && (errno == ENOTSUP || errno == ENOSYS)) return 0;
  return length;
}

bool Holds(const char* names, ssize_t length, std::string_view name) {
  for (ssize_t at = 0; at < length; at += static_cast<ssize_t>(std::strlen(names + at)) + 1)
    if (name == names + at) return true;
  return false;
}

}  // namespace

bool CopyAttributes(int old_entry, int handle, bool& changed) {
  changed = false;
  char old_path[32];
  std::snprintf(old_path, sizeof old_path, "/proc/self/fd/%d", old_entry);
  ssize_t old_length = Listed(listxattr(old_path, old_names, sizeof old_names));
  ssize_t new_length = Listed(flistxattr(handle, new_names, sizeof new_names));
  if (old_length < 0 || new_length < 0) return false;
  for (ssize_t at = 0; at < new_length;) {
    const char* name = new_names + at;
    at += static_cast<ssize_t>(std::strlen(name)) + 1;
    if (Holds(old_names, old_length, name)) continue;
    if (fremovexattr(handle, name) != 0) return false;
    changed = true;
  }
  for (ssize_t at = 0; at < old_length;) {
    const char* name = old_names + at;
    at += static_cast<ssize_t>(std::strlen(name)) + 1;
    ssize_t size = getxattr(old_path, name, value, sizeof value);
    if (size < 0) return false;
    if (fsetxattr(handle, name, value, static_cast<std::size_t>(size), 0) == 0) {
      changed = true;
      continue;
    }
    // A label that the new file has already, the same, is as good as set.
    ssize_t has = fgetxattr(handle, name, new_value, sizeof new_value);
    if (has != size || std::memcmp(value, new_value, static_cast<std::size_t>(size)) != 0)
      return false;
  }
  return true;
}

// SPDX-License-Identifier: MIT
#include "host/posix/entry_rules.h"

#include <linux/magic.h>
#include <sys/statfs.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>

namespace {

// Not in every kernel's headers.
constexpr unsigned long kConfigFsMagic = 0x62656570;

constexpr mode_t kGroupReadWrite = S_IRGRP | S_IWGRP;
constexpr mode_t kOthersReadWrite = S_IROTH | S_IWOTH;

// Whether the file has an access list beyond its mode bits; true when that cannot
// be told. `handle` may be an O_PATH handle: the attribute is read through it.
bool HasAccessList(int handle) {
  char by_handle[32];
  std::snprintf(by_handle, sizeof by_handle, "/proc/self/fd/%d", handle);
  if (getxattr(by_handle, "system.posix_acl_access", nullptr, 0) >= 0) return true;
  return errno != ENODATA && errno != ENOTSUP;
}

// A file that a user who does not own it may link where hard links are protected,
// as long as that user may read and write it.
bool MayBeLinkedByOthers(int entry, const struct stat& info) {
  if (!S_ISREG(info.st_mode) || (info.st_mode & S_ISUID) != 0) return false;
  if ((info.st_mode & (S_ISGID | S_IXGRP)) == (S_ISGID | S_IXGRP)) return false;
  return !HasAccessList(entry);
}

bool EveryoneMayReadWrite(const struct stat& info) {
  return (info.st_mode & (kGroupReadWrite | kOthersReadWrite)) ==
         (kGroupReadWrite | kOthersReadWrite);
}

}  // namespace

bool MayUseLinkedEntry(int directory, const struct stat& directory_info, int entry,
                       const struct stat& info) {
  const bool others_may_link = MayBeLinkedByOthers(entry, info);
  const bool everyone = others_may_link && EveryoneMayReadWrite(info);
  const mode_t mode = directory_info.st_mode;
  if (directory_info.st_uid != 0 && directory_info.st_uid != info.st_uid && !everyone) return false;
  if ((mode & S_IWOTH) != 0 && !everyone) return false;
  if ((mode & S_IWGRP) != 0) {
    // With an access list, the group bits are its mask: named users and groups may
    // write too.
    if (HasAccessList(directory)) return everyone;
    bool members = others_may_link && info.st_gid == directory_info.st_gid &&
                   (info.st_mode & kGroupReadWrite) == kGroupReadWrite;
    return members || everyone;
  }
  return true;
}

bool IsOnKernelFileSystem(int handle) {
  static constexpr unsigned long kKernelFileSystems[] = {
      PROC_SUPER_MAGIC, SYSFS_MAGIC,      CGROUP_SUPER_MAGIC, CGROUP2_SUPER_MAGIC,
      DEBUGFS_MAGIC,    SECURITYFS_MAGIC, TRACEFS_MAGIC,      kConfigFsMagic,
      BPF_FS_MAGIC,     EFIVARFS_MAGIC,   DEVPTS_SUPER_MAGIC,
  };
  struct statfs info;
  if (fstatfs(handle, &info) != 0) return true;
  for (unsigned long magic : kKernelFileSystems)
    if (static_cast<unsigned long>(info.f_type) == magic) return true;
  return false;
}

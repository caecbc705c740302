// SPDX-License-Identifier: MIT
#include "host/posix/entry_rules.h"

#include <sys/statfs.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>

namespace {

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

bool IsOnOrdinaryFileSystem(int handle) {
  // By the magic number statfs gives. The list holds the file systems whose files
  // are data on a disk, in memory or on a file server; the kernel's own (proc,
  // sysfs, message queues, huge pages, ...) and FUSE, whose files are whatever the
  // program behind it answers, are not on it.
  static constexpr unsigned long kOrdinaryFileSystems[] = {
      0xEF53,      // ext2, ext3, ext4
      0x58465342,  // xfs
      0x9123683E,  // btrfs
      0xF2F52010,  // f2fs
      0x2FC12FC1,  // zfs
      0xCA451A4E,  // bcachefs
      0x52654973,  // reiserfs
      0x3153464A,  // jfs
      0x3434,      // nilfs2
      0x01021994,  // tmpfs
      0x858458F6,  // ramfs
      0x794C7630,  // overlayfs
      0x4D44,      // vfat, msdos
      0x2011BAB0,  // exfat
      0x5346544E,  // ntfs3, ntfs
      0x4244,      // hfs
      0x482B,      // hfsplus
      0x6969,      // nfs
      0xFF534D42,  // cifs
      0xFE534D42,  // smb3
      0x517B,      // smbfs
      0x01021997,  // 9p (shared folders of virtual machines)
      0x00C36400,  // ceph
      0x01161970,  // gfs2
      0x7461636F,  // ocfs2
      0x5346414F,  // afs
      0xF15F,      // ecryptfs
      0x73717368,  // squashfs
      0xE0F5E1E2,  // erofs
      0x9660,      // iso9660
      0x15013346,  // udf
  };
  struct statfs info;
  if (fstatfs(handle, &info) != 0) return false;
  for (unsigned long magic : kOrdinaryFileSystems)
    if (static_cast<unsigned long>(info.f_type) == magic) return true;
  return false;
}

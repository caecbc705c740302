// SPDX-License-Identifier: MIT
// Where a name of the run leads, found one component at a time, so that a symbolic
// link planted by another user cannot send a read or a write somewhere else.
//
// Board directories are often writable by the board's own account or by door
// programs, while the run may be started by root. A link there is followed only
// when the running user owns it, when root owns it, or when the link's owner also
// owns what the link leads to; a link that leads nowhere (dangling) only in the
// first two cases. This is the rule the host applies to links in sticky directories
// (fs.protected_symlinks), applied here to every directory. Every link on the way
// is checked, also links within a link's target and in the directory part.
//
// A hard link, and what a link followed only on its owner's account may lead to,
// are checked too (entry_rules.h).
//
// Each component is opened relative to the directory already held, without
// following links (O_PATH | O_NOFOLLOW), so nothing can be swapped in between the
// check and the use; the caller opens the final entry the same way and compares it
// with the one found here.
#pragma once

#include <sys/stat.h>

#include <string>

#include "host/dos_errors.h"

struct WalkedPath {
  int directory = -1;   // a handle on the directory that holds the entry (O_PATH, or
                        // opened for reading where the walk started in it)
  std::string entry;    // the entry's name in that directory (never a link)
  bool exists = false;  // false: no entry of that name yet
  struct stat info {};  // the entry's status when it exists
  int handle = -1;      // an O_PATH handle on the entry when it exists
  // The directory takes new names but keeps its old ones (append-only): nothing
  // can be renamed or removed in it.
  bool directory_append_only = false;
  bool mount_point = false;  // the entry is the root of a mount (a bind-mounted file)
  // The entry was replaced by another program while the walk looked at it; walking
  // again finds the new one.
  bool changed = false;
};

// Follows `path` (relative to the current directory, or absolute) under the link
// rule. On success `walked.directory` (and `walked.handle`, for an entry that
// exists) is open and the caller closes it with CloseWalked. A link or an entry that
// fails the rule gives access denied (5), a missing or non-directory component on
// the way path not found (3), more than 40 links path not found as well.
DosError WalkPath(const std::string& path, WalkedPath& walked);

void CloseWalked(WalkedPath& walked);

// The user the run runs as (its effective user ID).
uid_t RunningUser();

// Whether `opened` is the entry that `walked` found.
bool IsSameEntry(const WalkedPath& walked, const struct stat& opened);

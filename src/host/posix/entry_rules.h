// SPDX-License-Identifier: MIT
// Rules for entries that a walk reaches, on top of the rule for symbolic links in
// path_walk.h.
//
// Hard links: a board directory that another user may write can hold a hard link
// to any file of root's, made where the host does not protect hard links
// (fs.protected_hardlinks at 0). So an entry with more than one link is used only
// when every user (but root) who may write the directory that holds it could have
// made that link where hard links are protected: each of them owns the file, or
// may read and write it (a regular file that is neither set-user-ID nor
// set-group-ID and executable). Who may write the directory is read from its mode:
// its owner (who may always give himself the right), the members of its group
// when the group may write, everyone when others may; where an access list could
// let more users write it, everyone. Group membership is not looked up, so "may
// read and write" means by the file's group bits for the members of the
// directory's own group, or by the group and other bits alike; a file with an
// access list of its own counts only for its owner.
//
// Kernel files: a link followed only because its owner owns what it leads to
// (see path_walk.h) lets that owner aim the run at files of its own that are no
// data: /proc/<pid>/ files of its processes, its own terminal, a message queue or a
// huge page file on a file system it may mount or fill, or a file served by a FUSE
// program of its own, which may answer anything or keep a read waiting for ever.
// So such a link may lead only to a regular file on a file system known to hold
// ordinary files; any other is refused, however new, rather than a list of those
// to refuse being kept that would always miss one.
#pragma once

#include <sys/stat.h>

// Whether `entry` (an O_PATH handle, status `info`), which has more than one link,
// may be used through its name in `directory` (an O_PATH handle, status
// `directory_info`).
bool MayUseLinkedEntry(int directory, const struct stat& directory_info, int entry,
                       const struct stat& info);

// Whether `handle` (any handle, O_PATH too) is on a file system known to hold
// ordinary files (the table in entry_rules.cc: the disk file systems, tmpfs,
// overlayfs, FAT, exFAT and NTFS, the network ones); false for any other, FUSE
// included, and when the host cannot say.
bool IsOnOrdinaryFileSystem(int handle);

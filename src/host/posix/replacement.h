// SPDX-License-Identifier: MIT
// How a product the run creates takes the place of the old file of that name.
//
// Calling sequence: BeginReplacement once the product's name has been walked (the
// walk has already checked every link on the way and the entry's hard links,
// host/posix/path_walk.h), then a write of each block to the file's handle
// (HoldForRewrite in place), then either CommitReplacement, which puts the new
// content under the name, or AbandonReplacement, which leaves the name as it was.
// The state is kept in the DosFile (DosReplacement, host/dos_replacement.h), so each
// file knows its own. The temporary name of the product being replaced is also
// recorded where the way out can remove it: the module registers that clean-up with
// the way out (host/posix/end_clean_up.h), and termination signals wait while the
// name is made, renamed or removed, so the record always matches the disk.
//
// The states; what is checked on entering each; what a failure leaves:
//
//   no old file      Nothing has the name. The content goes into a file with no name
//                    (O_TMPFILE), which the commit syncs and links under the
//                    product's own name; a file that took the name meanwhile ends it
//                    with 80. A failure or a kill leaves nothing. Where the file
//                    system makes no file without a name, the new file has a
//                    temporary name from the start and is renamed at the commit, so
//                    a kill while it is written leaves that name.
//   through a        Checked: the old file is a regular file (kind) of one link, not
//   temporary name   read-only, that the runner may write (access), in a directory
//                    that lets names go (not append-only), and not a mount of its
//                    own. The new file is made beside it, with no name where
//                    possible, and given the old one's owner and group (owner: only
//                    root gives another user's), its extended attributes, access
//                    list among them, and its mode, read back (attributes); where
//                    one cannot be given exactly, the state is "in place" instead.
//                    The set-ID bits wait until the content is complete. The commit
//                    gives the mode and then the attributes again (a write clears
//                    the set-ID bits and file capabilities), syncs, names the file
//                    .<product>.XXXXXX, renames it over the product and syncs the
//                    directory. A failure leaves the old file as it was and no
//                    temporary name; a kill between the naming and the rename leaves
//                    the complete new file under its temporary name.
//   in place         The old file has other hard links, is a mount point, sits in an
//                    append-only directory or one that refuses new names, or its
//                    access cannot be carried over. Checked: kind and access as
//                    above, and that the file opened is the entry the walk checked.
//                    The content is held until the commit, which checks the file
//                    size limit and reserves the room (space) before the first old
//                    byte changes (host/posix/in_place_write.h): a failure up to
//                    there leaves the old file whole, a crash or an I/O error in the
//                    rewrite itself a mixture. A missing product in an append-only
//                    directory without files of no name is created only at the
//                    commit, once the size limit and the free space have been
//                    checked, since its name could never be removed again; then only
//                    an I/O error, or another program filling the disk meanwhile,
//                    leaves it short.
//   committed        The new content is under the name and the file is closed.
//   abandoned        The name is as the failure above left it.
//
// A device (/dev/null) is none of these: it is written as a stream.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "host/dos_errors.h"
#include "host/dos_replacement.h"
#include "host/posix/path_walk.h"

// The parts of a DosFile (host/dos_file.h) that its replacement works on.
struct ReplacedFile {
  std::intptr_t& handle;   // the new file, or the old one in place
  std::string& product;    // the product's name in its directory
  std::string& temporary;  // the new file's temporary name while it has one
  DosReplacement& record;
};

// The host's values of DosReplacement::state.
enum ReplacementState : int {
  kNotReplacing = 0,  // a file only opened, or not yet created
  kNoOldFile,
  kThroughTemporary,
  kInPlace,
  kStream,  // a device
  kCommitted,
  kAbandoned,
};

// Begins the replacement of the entry that `walked` found, which `file` will write:
// takes over `walked.directory` (and, where it keeps it, `walked.handle`) on success,
// setting them to -1; on failure the caller closes them.
DosError BeginReplacement(ReplacedFile& file, WalkedPath& walked);

// In place: keeps `bytes` after those already held, for the rewrite at the commit.
DosError HoldForRewrite(ReplacedFile& file, std::span<const std::uint8_t> bytes);

// Puts the written content under the product's name and closes `file`; on failure
// the replacement is abandoned as its state says.
DosError CommitReplacement(ReplacedFile& file);

// Gives up a replacement that has not been committed, leaving the name as it was.
void AbandonReplacement(ReplacedFile& file);

// SPDX-License-Identifier: MIT
// Replacing a product on Windows. A product is created by DosCreate, written by
// DosWrite and put under its name by DosClose; in between, the DosFile's
// DosReplacement records which of the states below it is in. The name has been
// resolved before BeginReplacement (a link is followed to its file, in that file's
// folder; host/windows/dos_file.cc), so "the name" below is the file's own.
//
// States and the calls between them (the state is DosReplacement::state):
//
//   BeginReplacement opens whatever is under the name as the run will replace it
//   (OpenOldProduct, host/windows/file_opens.h) and looks at the opened handle, never
//   at the name alone. A name that leads round in a loop ends the creation with 3; a
//   file held by another program without sharing reading, writing and removal, with
//   5; a FIFO, a device or a console (not a file on disk), a folder and a read-only
//   file, with 5. Nothing has been made then. Otherwise the state is one of:
//
//   kNoOldFile         Nothing is under the name. The new content goes to a
//                      temporary file beside it, .<name>.<process>.<n>, opened so
//                      that it can be removed while open. CommitReplacement takes
//                      the name only while it is free: the name is made a hard link
//                      to the finished file (CreateHardLinkW refuses any entry under
//                      the name, even one the system does not show, as Wine hides a
//                      Unix link that leads nowhere), and the temporary name is then
//                      removed; where the file system has no hard links, the file
//                      is renamed without replacing. An entry found under the name
//                      then ends the close with 80 if it can be seen (a file that
//                      appeared meanwhile) and with 5 if it cannot; the entry stays.
//   kThroughTemporary  An old regular file with no other hard link. The temporary
//                      file gets the old file's Hidden, System and not-indexed
//                      attributes (and Archive, which every write sets) and, where it
//                      differs from the one the folder gives it, the old file's
//                      access list (host/windows/old_file.h); where either cannot
//                      be set exactly, the state is kInPlace instead.
//                      CommitReplacement exchanges the files with ReplaceFileW, the
//                      old one under a backup name (temporary name and .old) for
//                      the moment, and removes the backup; when the folder also
//                      holds the name in another spelling, it renames the new file
//                      over the name in one step instead (MoveFileExW).
//                      A failed exchange is settled as StepAfterFailedReplace says.
//   kInPlace           An old file with other hard links, or whose attributes or
//                      access list cannot be carried over, or that this user may
//                      write but not remove, or in a folder where no temporary file
//                      can be made. It is opened for reading and writing
//                      (OpenForRewrite) but not truncated; the new content is held
//                      in the DosFile until CommitReplacement rewrites the file
//                      with it (host/windows/in_place_write.h). It keeps everything
//                      but its content: links, attributes, access list, owner,
//                      streams. An exchange that ReplaceFileW refuses while the old
//                      file is still whole under its name (a name mounted over)
//                      ends the same way: the old file is rewritten from the
//                      finished temporary file, which is then removed.
//   kCommitted         CommitReplacement succeeded: the name holds the new content.
//   kAbandoned         A write or the commit failed, or the run ends before the
//                      close (AbandonReplacement, through AbandonCreatedFiles).
//
// What a failure leaves: in kNoOldFile, the name as it was, with the temporary file
// removed; in kThroughTemporary, the old file whole under its name and no temporary
// file, except where Windows refuses both to give the new file the name and to give
// the old one its name back, when both stay complete under the temporary and the
// backup names and the close ends with an error; in kInPlace, the old content whole
// unless a crash or an I/O error comes in the middle of the rewrite itself. A run
// killed outright (TerminateProcess, or a Unix signal under Wine) can leave the
// temporary file of the product it was writing.
//
// Not carried over to a replaced file: the owner (the new file belongs to the user
// who runs the program), the read-only attribute (such a file is refused), and
// what only the file system keeps (its creation time, alternate data streams, hard
// links, which a file with links avoids by being rewritten in place). On Windows
// itself ReplaceFileW keeps some of these too, as its documentation says.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "host/dos_errors.h"
#include "host/dos_replacement.h"

// The parts of a DosFile (host/dos_file.h) that its replacement works on.
struct ReplacedFile {
  std::intptr_t& handle;   // the temporary file, or the old one in place
  std::string& product;    // the file's own name (links followed)
  std::string& temporary;  // the temporary file's name while it has one
  DosReplacement& record;
};

enum ReplacementState : int {
  kNotReplacing = 0,  // a file that was opened, not created
  kNoOldFile,
  kThroughTemporary,
  kInPlace,
  kCommitted,
  kAbandoned,
};

// Begins the creation of the product whose file is at `path`, in one of the states
// above; on failure nothing is left and `file` is not open.
DosError BeginReplacement(ReplacedFile& file, const std::string& path);

// Writes `bytes` of the new content: into the temporary file, or into the content
// held for a rewrite in place.
DosError WriteReplacement(ReplacedFile& file, std::span<const std::uint8_t> bytes);

// Puts the new content under the product's name and closes the file; `failure`, a
// failure of the last writes, abandons the replacement instead and is returned.
DosError CommitReplacement(ReplacedFile& file, DosError failure);

// Removes the temporary file of the replacement under way, if there is one. It may
// be called on the console's control thread at any moment; it keeps every later
// temporary file from being made, as the process is ending.
void AbandonReplacement();

// The steps after ReplaceFileW has failed to put a finished temporary file in
// place of a product. ReplaceFileW is always given a backup name, so its documented
// failures leave known states: 1175 (ERROR_UNABLE_TO_REMOVE_REPLACED) and 1176
// (ERROR_UNABLE_TO_MOVE_REPLACEMENT), nothing has changed; 1177
// (ERROR_UNABLE_TO_MOVE_REPLACEMENT_2), the old file has the backup name and the new
// one still its temporary name. What is done next is decided by where the old file
// is found, so the temporary file is never removed while the old one is away from
// its name.
enum class AfterFailedReplace {
  kNewTakesTheName,      // there is no old file: the new one takes the free name
  kSettleTheExchange,    // the old file has the backup name: see SettleExchange
  kDiscardTheNew,        // the old file has its name, as it was: the new one is removed
  kNewTakesTheFreeName,  // the old file is gone: the new one takes the name, or stays
};

// The step after ReplaceFileW failed with the Win32 error `failure`, with the old
// file found under its own name or not, and under the backup name or not.
AfterFailedReplace StepAfterFailedReplace(unsigned long failure, bool old_at_name,
                                          bool old_at_backup);

// Renames `from` to `to`, written through to disk; with `over`, over an existing
// `to` in one step.
bool RenameFile(const std::wstring& from, const std::wstring& to, bool over);

// Gives the finished file `temporary` the name `target` only while nothing is under
// it, as kNoOldFile above says; on failure the temporary file stays.
DosError TakeFreeName(const std::wstring& temporary, const std::wstring& target);

// The old file is under `backup` and the new one under `temporary`: the new one
// takes the name `target` (and the backup is removed), or else the old one gets it
// back (and the new one is removed, the result then `failure`). Neither renaming
// replaces anything, so another spelling of the name is never taken over. When
// neither can be done both files stay, each complete, and the error is returned.
DosError SettleExchange(const std::wstring& target, const std::wstring& temporary,
                        const std::wstring& backup, DosError failure);

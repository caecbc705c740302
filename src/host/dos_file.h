// SPDX-License-Identifier: MIT
// Files as the board's DOS programs use them: an existing file is always opened for
// reading and writing, a new one is created or an old one truncated, blocks are read
// and written whole, and every operation reports an MS-DOS error number (0 for
// success) for the caller to test.
//
// DOS's read-only attribute is, on POSIX hosts, a file whose owner has no write
// permission (on Windows, the file system's own attribute); such a file is
// read-only for every user, root included, so opening or replacing it
// fails with 5 (access denied) as it would on DOS. So does a name that leads to a
// directory, a FIFO, a socket or a terminal: the run never waits on one. A symbolic link is
// followed only under the rule against links planted by another user (on POSIX
// hosts, host/posix/path_walk.h).
//
// A file that is created replaces the old one only once it is complete: it is
// written into a new file beside it (on POSIX hosts one that has no name yet where
// the file system makes them), flushed to disk, and put under the name when it is
// closed, so a failed run never leaves a cut-off product or a stray file behind. The
// new file gets the old one's access (owner, group, access control list, extended
// attributes, mode). A name with other hard links, a directory where no new file can
// be made or renamed, and an old file whose access the new one cannot be given
// exactly are written in place instead, all at once at the close; a device such as
// /dev/null is written as a stream. The states of a replacement, what each checks
// and what a failure in each leaves, are written down with each host's replacement
// module (host/posix/replacement.h, host/windows/replacement.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "host/dos_errors.h"
#include "host/dos_replacement.h"

// A file of the run. It holds host handles, so it is never copied: it is moved only
// when it is given up (the next open of the same DosFile starts afresh).
struct DosFile {
  DosFile() = default;
  DosFile(const DosFile&) = delete;
  DosFile& operator=(const DosFile&) = delete;
  DosFile(DosFile&&) = default;
  DosFile& operator=(DosFile&&) = default;

  std::intptr_t handle = -1;   // the host's: a file descriptor, or a Windows HANDLE
  std::string target_path;     // the finished file's name (in its directory, if held)
  std::string temporary_path;  // its temporary name while it has one
  std::size_t text_held = 0;   // characters waiting in text_buffer
  std::array<char, 4096> text_buffer{};
  DosReplacement replacement;
};

// Opens the existing file `name` for reading and writing.
DosError DosOpen(DosFile& file, std::string_view name);

// Creates `name` for writing, or truncates the existing file of that name (as seen
// by the reader: the old content stays on disk until DosClose completes).
DosError DosCreate(DosFile& file, std::string_view name);

// Reads up to `into.size()` bytes from the current position. A short read, or none
// at the end of the file, is no error: the bytes not delivered are left untouched.
DosError DosRead(DosFile& file, std::span<std::uint8_t> into);

// Writes all of `bytes` at the current position; storing fewer is a disk write
// error (101). A file written in place keeps them until the close, which reports
// the error instead.
DosError DosWrite(DosFile& file, std::span<const std::uint8_t> bytes);

// Writes text through the file's output buffer; the buffer goes to disk when it is
// full and when the file is closed, so an error may be reported by a later call.
DosError DosWriteText(DosFile& file, std::string_view text);

// Writes what the output buffer holds through DosWrite and empties it; DosClose
// calls it first.
DosError DosFlushText(DosFile& file);

// Writes out what the buffer holds and closes the file; a created file then takes
// its name. On failure a created file's old content stays as it was.
DosError DosClose(DosFile& file);

// Removes the temporary name of an unfinished creation (a file with no name yet goes
// by itself). Safe to call from a signal handler; the way out calls it
// (process_end.h). On POSIX hosts it runs the clean-up that the replacement module
// registered (host/posix/end_clean_up.h).
void AbandonCreatedFiles();

// SPDX-License-Identifier: MIT
// Files that are only read, as the inspector reads the board's files and the
// products: opened without waiting, so that a FIFO, a terminal or a device put
// under a file's name cannot hold the program, and told apart by the file that was
// opened, never by a look at the name before the open, which another process may
// have replaced in between. Names are UTF-8 on every host (on Windows they are
// opened as UTF-16).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

enum class EntryKind { kRegular, kDirectory, kOther };

struct ReadOnlyFile {
  std::intptr_t handle = -1;  // the host's: a file descriptor, or a Windows HANDLE
  std::string why;            // when it was not opened: the host's reason, as "Permission denied"
  EntryKind kind = EntryKind::kOther;
  std::uintmax_t size = 0;  // of a regular file
};

// Opens `path`, following symbolic links, for reading only, and tells its kind
// and size from the opened file. On failure `handle` is -1 and `why` says why.
ReadOnlyFile OpenReadOnly(const std::string& path);

// Reads from the file's start until `into` is full or the file ends; the count of
// bytes read, or -1 with `why` filled.
std::ptrdiff_t ReadFromStart(ReadOnlyFile& file, std::span<std::uint8_t> into);

void CloseReadOnly(ReadOnlyFile& file);

// What a name is without opening it, as the run finds its inputs: a symbolic link
// is an entry of its own (kOther) unless `follow` is given. kMissing when no entry
// has the name; kFailed when the name cannot be looked up (a directory on the way
// that may not be searched); `why` says which, in the host's words.
enum class LookUp { kMissing, kRegular, kDirectory, kOther, kFailed };
LookUp LookUpEntry(const std::string& path, bool follow, std::string& why);

// Whether the user running the program may write the entry at `path`, following
// symbolic links, as the host decides it for this process (its effective user and
// groups, the file's permissions and access lists): a file may be opened for
// writing; in a directory, files may be created. True when the entry cannot be
// looked at, which the caller finds out and reports on its own.
bool MayWrite(const std::string& path);

// Whether the file at `path`, following symbolic links, carries the DOS read-only
// mark as this host keeps it (the owner's write permission on POSIX, the read-only
// attribute on Windows), which the run honours whoever runs it. False when the
// entry cannot be looked at.
bool HasReadOnlyMark(const std::string& path);

// How the run's own open of the existing file at `path` would end, as an input
// (opened for reading and writing) or as a product it replaces (`replaced`): held
// by another program against that open, not a file on disk, or neither (kOpens,
// also when the open fails for a reason the other checks find). On Windows the
// file is opened as the run opens it, with the share modes the run asks for, and
// closed again; the other hosts have no share modes, and their kinds of entry are
// told by LookUpEntry, so there it is always kOpens.
enum class RunOpen { kOpens, kHeld, kNotOnDisk };
RunOpen TryRunOpen(const std::string& path, bool replaced);

// The last part of `path`, after its last directory separator.
std::string LastPartOf(const std::string& path);

// `name` in the directory `directory`, joined with the host's separator.
std::string PathIn(const std::string& directory, const std::string& name);

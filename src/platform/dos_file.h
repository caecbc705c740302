// Files as the board's DOS programs use them: an existing file is always opened for
// reading and writing, a new one is created or an old one truncated, blocks are read
// and written whole, and every operation reports an MS-DOS error number (0 for
// success) for the caller to test.
//
// DOS's read-only attribute is a file whose owner has no write permission here; such
// a file is read-only for every user, root included, so opening or replacing it
// fails with 5 (access denied) as it would on DOS.
//
// A file that is created replaces the old one only once it is complete: it is
// written under a temporary name beside it, flushed to disk and renamed over the
// name when it is closed, so a failed run never leaves a cut-off product behind. A
// name with other hard links, a name that is not a plain file, and a directory where
// no temporary file can be made are written in place instead.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/dos_errors.h"

struct DosFile {
  std::intptr_t handle = -1;   // the host's: a file descriptor, or a Windows HANDLE
  std::string target_path;     // the name that the finished file has
  std::string temporary_path;  // where it is written until it is closed; empty in place
  std::size_t text_held = 0;   // characters waiting in text_buffer
  std::array<char, 4096> text_buffer{};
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
// error (101).
DosError DosWrite(DosFile& file, std::span<const std::uint8_t> bytes);

// Writes text through the file's output buffer; the buffer goes to disk when it is
// full and when the file is closed, so an error may be reported by a later call.
DosError DosWriteText(DosFile& file, std::string_view text);

// Writes out what the buffer holds and closes the file; a created file then takes
// its name. On failure a created file's old content stays as it was.
DosError DosClose(DosFile& file);

// Removes every temporary file of an unfinished creation. Safe to call from a
// signal handler; the run calls it on every way out that is not a finished close.
void AbandonCreatedFiles();

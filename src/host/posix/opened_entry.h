// SPDX-License-Identifier: MIT
// Opening the entry that a walk found (host/posix/path_walk.h): never through a link,
// never waiting on a FIFO or a terminal, and only when the opened file is still the
// entry that was checked. The open of an input and the rewrite of a product in place
// both go through here.
#pragma once

#include <sys/stat.h>

#include "host/dos_errors.h"
#include "host/posix/path_walk.h"

// A regular file whose owner may not write it: DOS's read-only attribute.
bool IsReadOnly(const struct stat& info);

// Kinds of file that the run does not open: a directory, and a FIFO or a socket,
// which could make it wait for ever on a writer or a reader.
bool IsRefusedKind(const struct stat& info);

// Whether the walk's name still holds the entry that the walk found: false once
// another program has removed it or put another file in its place.
bool StillTheWalkedEntry(const WalkedPath& walked);

// Opens the entry that the walk found (or creates it, with O_CREAT in `flags`) and
// makes sure that it is still the entry that was checked; -1 with `error` set
// otherwise, and `walked.changed` set where the name no longer holds that entry.
int OpenWalked(WalkedPath& walked, int flags, DosError& error);

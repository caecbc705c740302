// SPDX-License-Identifier: MIT
// The three standard streams (input, output and error) at the start of a program
// that opens files.
//
// A program started with one of them closed (`revertor 2>&-`) would give the number
// of that stream to the first file it opens, and whatever is written to the stream
// then, such as a library's last words on standard error, would land in that file.
// So each one that is closed gets the null device in its place before any file is
// opened, for reading only: a write to it fails as it would on the closed stream
// (invalid handle), so a closed standard output still ends a run at its first text
// with error 6, and the inspector's listing still fails, while no file of the board
// can take its number.
#pragma once

#include "host/dos_errors.h"

// Puts the null device, read-only, on each standard stream that is closed; an error
// when the null device cannot be opened.
DosError FillClosedStandardStreams();

// SPDX-License-Identifier: MIT
// How the run opens and writes the files it works on, each in one place, so that
// revertor-inspect can foresee a refusal by opening a file exactly as the run will
// (host/read_only_files.h).
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>

#include "host/dos_errors.h"

// An input, opened for reading and writing as the board's own programs open it,
// shared with readers and writers.
HANDLE OpenInput(const std::wstring& path);

// The old file under a product's name, opened before anything is written for it:
// for reading, writing and removal, which putting a new file in its place needs,
// and for reading its access list; it shares all three, so only another program
// that holds the file without sharing them makes the open fail. A folder opens
// too, to be told apart by its handle.
HANDLE OpenOldProduct(const std::wstring& path);

// The old file of a product that is rewritten in place, shared with readers only
// while the run rewrites it.
HANDLE OpenForRewrite(const std::wstring& path);

// Whether a failed open was refused because another program holds the file.
bool HeldElsewhere(DWORD failure);

// The run's error for the last Win32 error of `operation`.
DosError LastDosError(DosOperation operation);

// Writes all of `bytes` to the file `handle` at its position, or at `offset` when
// one is given. A write that stores fewer bytes than asked was cut short (101): on
// Windows a write to a file on disk stores all or nothing, and Wine stores only
// what a file size limit lets through. Wine reports a write that the limit refuses
// altogether as a general failure (it has no status for a file too large), so that
// too is a write cut short, as is ERROR_FILE_TOO_LARGE.
DosError WriteAllTo(HANDLE handle, std::span<const std::uint8_t> bytes, std::int64_t offset = -1);

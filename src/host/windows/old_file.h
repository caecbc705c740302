// SPDX-License-Identifier: MIT
// The old file under a product's name as the Windows replacement finds it through
// its opened handle, and what a new file takes from it: the Hidden, System and
// not-indexed attributes, and its access list (DACL), compared in the system's text
// form so that a list is set only where the folder gives a new file another one,
// and read back after it is set. Under Wine a file's access list stands for its
// Unix mode, which a list set on a file does not give back exactly; such a file is
// rewritten in place instead (host/windows/replacement.h).
#pragma once

#include <windows.h>

#include "host/dos_errors.h"

// A file's access list as the system gives it, freed with the record.
struct AccessList {
  AccessList() = default;
  AccessList(const AccessList&) = delete;
  AccessList& operator=(const AccessList&) = delete;
  ~AccessList();
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  PACL list = nullptr;
};

struct OldFile {
  DWORD attributes = 0;
  DWORD links = 0;
  AccessList access;
  bool access_read = false;
};

// Tells what the opened entry `handle` is: kDosAccessDenied for an entry that is
// not a file on disk (a FIFO, a device, a console), a folder or a read-only file;
// otherwise fills `old`.
DosError LookAt(HANDLE handle, OldFile& old);

// Gives the new file `handle` (opened with READ_CONTROL and WRITE_DAC) the old
// file's attributes and access list; false when either cannot be set exactly.
bool CarryOver(HANDLE handle, const OldFile& old);

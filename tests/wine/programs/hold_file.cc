// SPDX-License-Identifier: MIT
// Holds a file open the way another Windows program may: for reading, sharing
// nothing (or, with "share-read", sharing reading only, as a viewer does), so that
// the file can be neither written, replaced nor removed meanwhile. Writes "held" to
// standard output once it holds the file, and lets it go when standard input ends.
//
//   hold_file.exe FILE [share-read]
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2 && !(argc == 3 && std::wcscmp(argv[2], L"share-read") == 0)) return 64;
  DWORD sharing = argc == 3 ? FILE_SHARE_READ : 0;
  HANDLE held = CreateFileW(argv[1], GENERIC_READ, sharing, nullptr, OPEN_EXISTING, 0, nullptr);
  if (held == INVALID_HANDLE_VALUE) return 66;
  std::fputs("held\n", stdout);
  std::fflush(stdout);
  char byte;
  while (std::fread(&byte, 1, 1, stdin) == 1) {
  }
  CloseHandle(held);
  return 0;
}

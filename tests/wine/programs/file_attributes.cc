// SPDX-License-Identifier: MIT
// Sets and shows a file's attributes as Windows programs see them, in hexadecimal:
// with HEX, gives FILE those attributes first; prints the attributes FILE has.
//
//   file_attributes.exe FILE [HEX]
#include <windows.h>

#include <cstdio>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2 && argc != 3) return 64;
  if (argc == 3 && !SetFileAttributesW(argv[1], std::wcstoul(argv[2], nullptr, 16))) return 66;
  DWORD attributes = GetFileAttributesW(argv[1]);
  if (attributes == INVALID_FILE_ATTRIBUTES) return 66;
  std::printf("%lx\n", attributes);
  return 0;
}

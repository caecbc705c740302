// SPDX-License-Identifier: MIT
#include "host/process_end.h"

#include <windows.h>

#include "host/console.h"
#include "host/dos_file.h"

void CleanUpForEnd(std::string_view final_text) {
  AbandonCreatedFiles();
  // Nothing is left to report a failed write to: the text goes out as far as it can.
  HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  while (!final_text.empty()) {
    DWORD count = 0;
    if (!WriteFile(output, final_text.data(), static_cast<DWORD>(final_text.size()), &count,
                   nullptr) ||
        count == 0)
      break;
    final_text.remove_prefix(count);
  }
  ConsoleRestore();
}

void EndProcess(std::string_view final_text, int status) {
  CleanUpForEnd(final_text);
  ExitProcess(static_cast<UINT>(status));
}

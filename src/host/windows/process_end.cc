// SPDX-License-Identifier: MIT
#include "host/process_end.h"

#include <windows.h>

#include "host/console.h"
#include "host/dos_file.h"

namespace {

// Nothing is left to report a failed write to: the text goes out as far as it can.
void WriteAllOf(HANDLE stream, std::string_view text) {
  while (!text.empty()) {
    DWORD count = 0;
    if (!WriteFile(stream, text.data(), static_cast<DWORD>(text.size()), &count, nullptr) ||
        count == 0)
      break;
    text.remove_prefix(count);
  }
}

}  // namespace

void CleanUpForEnd(std::string_view final_text) {
  AbandonCreatedFiles();
  WriteAllOf(GetStdHandle(STD_OUTPUT_HANDLE), final_text);
  ConsoleRestore();
}

void NoteOnStandardError(std::string_view note) {
  // Standard output is a console exactly when it has a console mode.
  DWORD mode = 0;
  if (GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode)) return;
  WriteAllOf(GetStdHandle(STD_ERROR_HANDLE), note);
}

void EndProcess(std::string_view final_text, int status, std::string_view note) {
  CleanUpForEnd(final_text);
  NoteOnStandardError(note);
  ExitProcess(static_cast<UINT>(status));
}

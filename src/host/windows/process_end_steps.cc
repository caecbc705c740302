// SPDX-License-Identifier: MIT
#include "host/process_end_steps.h"

#include <windows.h>

namespace {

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

// The console's control events come on a thread of their own (signals.cc), and a
// close ends the process from there: nothing interrupts the run's own thread.
void HoldSignalsToTheEnd() {}

void WriteFinalText(std::string_view text) { WriteAllOf(GetStdHandle(STD_OUTPUT_HANDLE), text); }

void ExitNow(int status) { ExitProcess(static_cast<UINT>(status)); }

void WriteStopNote(std::string_view note) {
  // Standard output is a console exactly when it has a console mode.
  DWORD mode = 0;
  if (GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode)) return;
  WriteAllOf(GetStdHandle(STD_ERROR_HANDLE), note);
}

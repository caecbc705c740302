// SPDX-License-Identifier: MIT
#include "host/process_end.h"

#include <emscripten.h>

#include "host/console.h"
#include "host/dos_file.h"
#include "host/web/page_screen.h"

namespace {

// Tells the page the run's status before the runtime is taken down: after a pause
// the run is resumed by the browser, and the status of a return from main no longer
// reaches the page by the usual way.
EM_JS(void, TellPageTheEnd, (int status), { Module["onRunEnd"](status); });

}  // namespace

void CleanUpForEnd(std::string_view final_text) {
  AbandonCreatedFiles();
  PageScreenWriteFinalText(final_text);
  ConsoleRestore();
}

// The page's screen is the run's terminal, and shows the reason.
void NoteOnStandardError(std::string_view) {}

void EndProcess(std::string_view final_text, int status, std::string_view) {
  CleanUpForEnd(final_text);
  TellPageTheEnd(status);
  emscripten_force_exit(status);
  __builtin_unreachable();
}

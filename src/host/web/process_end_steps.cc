// SPDX-License-Identifier: MIT
#include "host/process_end_steps.h"

#include <emscripten.h>

#include "host/web/page_screen.h"

namespace {

// Tells the page the run's status before the runtime is taken down: after a pause
// the run is resumed by the browser, and the status of a return from main no longer
// reaches the page by the usual way.
EM_JS(void, TellPageTheEnd, (int status), { Module["onRunEnd"](status); });

}  // namespace

// The page interrupts nothing: the run itself reads the Stop button (signals.cc).
void HoldSignalsToTheEnd() {}

void WriteFinalText(std::string_view text) { PageScreenWriteFinalText(text); }

void ExitNow(int status) {
  TellPageTheEnd(status);
  emscripten_force_exit(status);
  __builtin_unreachable();
}

void WriteStopNote(std::string_view) {}

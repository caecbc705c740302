// SPDX-License-Identifier: MIT
// The page's Stop button stands for Ctrl-C: pressing it records a break in the page
// (the module's `breakRequested`), which the run acts on as on every host, after its
// next console write. A page has no termination signals and no job control.
#include "host/signals.h"

#include <emscripten.h>

namespace {

EM_JS(int, BreakRequestedByPage, (), { return Module["breakRequested"] ? 1 : 0; });

}  // namespace

void InstallSignalRules() {}

bool BreakPending() { return BreakRequestedByPage() != 0; }

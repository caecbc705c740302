// SPDX-License-Identifier: MIT
// The console's control events on Windows, which stand for the signals of the run.
//
// Ctrl-C and Ctrl-Break only record a break, acted on as on every host after the
// next console write. Closing the console window, logging off and shutting down end
// the run at once as a termination signal does: the clean-up of every way out
// (process_end.h), then the end of the process with the status Windows gives a
// process ended from its console (STATUS_CONTROL_C_EXIT). The handler runs on a
// thread of its own; the run's own thread is stopped where it stands.
#include "host/signals.h"

#include <windows.h>

#include "host/process_end.h"

namespace {

volatile LONG break_pending = 0;

BOOL WINAPI OnControlEvent(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      InterlockedExchange(&break_pending, 1);
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
      CleanUpForEnd("");
      TerminateProcess(GetCurrentProcess(), static_cast<UINT>(STATUS_CONTROL_C_EXIT));
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

// A closed output or a full disk is reported by the failed write itself, through the
// failure rule, as on every host: Windows raises no signal for either.
void InstallSignalRules() { SetConsoleCtrlHandler(OnControlEvent, TRUE); }

bool BreakPending() { return InterlockedCompareExchange(&break_pending, 0, 0) != 0; }

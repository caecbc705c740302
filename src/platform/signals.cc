#include "platform/signals.h"

#include <signal.h>

#include "platform/console.h"
#include "platform/process_end.h"

namespace {

constexpr int kBreakStatus = 255;

volatile sig_atomic_t break_pending = 0;

void RecordBreak(int) { break_pending = 1; }

void Terminate(int signal_number) {
  CleanUpForEnd("");
  // The signal is held while its handler runs; it ends the process as it is let through.
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

void Install(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (int held : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaddset(&action.sa_mask, held);
  action.sa_flags = SA_RESTART;
  sigaction(signal_number, &action, nullptr);
}

}  // namespace

void InstallSignalRules() {
  Install(SIGINT, RecordBreak);
  for (int signal_number : {SIGTERM, SIGHUP, SIGQUIT}) Install(signal_number, Terminate);
  // A closed output is reported by the failed write, through the failure rule; so is
  // a file size limit, whose write then fails as on a full disk (101) instead of the
  // signal ending the run with a cut-off temporary file left behind.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

bool BreakPending() { return break_pending != 0; }

void ActOnBreak() {
  ConsoleDiscardTypedKeys();
  EndProcess("^C\r\n", kBreakStatus);
}

// SPDX-License-Identifier: MIT
#include "host/signals.h"

#include <signal.h>

#include <cerrno>

#include "host/console.h"
#include "host/posix/job_control.h"
#include "host/posix/termination_signals.h"
#include "host/process_end.h"

namespace {

volatile sig_atomic_t break_pending = 0;

void RecordBreak(int) { break_pending = 1; }

void Terminate(int signal_number) {
  CleanUpForEnd("");
  // The signal is held while its handler runs; it ends the process as it is let through.
  signal(signal_number, SIG_DFL);
  raise(signal_number);
}

// No handler of the run interrupts another: a termination signal or a continue
// that comes while the run is stopping waits until the stop is over. `previous`,
// when given, receives the disposition the signal had.
void Install(int signal_number, void (*handler)(int), struct sigaction* previous = nullptr) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (int held : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT})
    sigaddset(&action.sa_mask, held);
  action.sa_flags = SA_RESTART;
  sigaction(signal_number, &action, previous);
}

// A signal that was ignored when the run started stays ignored, as it does for
// the shell's own tools: nohup's hangup, the interrupt and quit of a job that a
// script started in the background, a termination that the parent ignores. The
// handler is put in place first and taken back only then, so that the usual case
// costs no extra call.
void InstallUnlessIgnored(int signal_number, void (*handler)(int)) {
  struct sigaction previous {};
  Install(signal_number, handler, &previous);
  if (previous.sa_handler == SIG_IGN) signal(signal_number, SIG_IGN);
}

// Ctrl-Z: the terminal is given back, then the run stops as it would without this
// handler, so the shell sees a job stopped by SIGTSTP.
void Stop(int) {
  int saved_errno = errno;
  ConsoleSuspend();
  signal(SIGTSTP, SIG_DFL);
  raise(SIGTSTP);
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGTSTP);
  // The run stops as the signal is let through, and goes on from here when continued.
  sigprocmask(SIG_UNBLOCK, &stop, nullptr);
  sigprocmask(SIG_BLOCK, &stop, nullptr);
  Install(SIGTSTP, Stop);
  errno = saved_errno;
}

// Continued (fg or bg, after Ctrl-Z or SIGSTOP): in the foreground the run takes the
// keyboard back and draws its screen again.
void Continue(int) {
  int saved_errno = errno;
  ConsoleResume();
  errno = saved_errno;
}

}  // namespace

void InstallSignalRules() {
  InstallUnlessIgnored(SIGINT, RecordBreak);
  for (int signal_number : kTerminationSignals) InstallUnlessIgnored(signal_number, Terminate);
  Install(SIGTSTP, Stop);
  Install(SIGCONT, Continue);
  // A closed output is reported by the failed write, through the failure rule; so is
  // a file size limit, whose write then fails as on a full disk (101) instead of the
  // signal ending the run with a cut-off temporary file left behind.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

bool BreakPending() { return break_pending != 0; }

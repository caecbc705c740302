#include "platform/clock_and_break.h"

#include <signal.h>
#include <time.h>

#include <cerrno>

#include "platform/console.h"
#include "platform/dos_file.h"

namespace {

volatile sig_atomic_t break_pending = 0;

void RecordBreak(int) { break_pending = 1; }

void Terminate(int signal_number) {
  AbandonCreatedFiles();
  ConsoleRestoreFromSignal();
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

void InstallBreakRule() {
  Install(SIGINT, RecordBreak);
  for (int signal_number : {SIGTERM, SIGHUP, SIGQUIT}) Install(signal_number, Terminate);
  // A closed output is reported by the failed write, through the failure rule; so is
  // a file size limit, whose write then fails as on a full disk (101) instead of the
  // signal ending the run with a cut-off temporary file left behind.
  signal(SIGPIPE, SIG_IGN);
  signal(SIGXFSZ, SIG_IGN);
}

bool BreakPending() { return break_pending != 0; }

void Pause(unsigned milliseconds) {
  timespec deadline;
  clock_gettime(CLOCK_MONOTONIC, &deadline);
  deadline.tv_sec += milliseconds / 1000;
  deadline.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
  if (deadline.tv_nsec >= 1000000000L) {
    deadline.tv_sec += 1;
    deadline.tv_nsec -= 1000000000L;
  }
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
  }
}

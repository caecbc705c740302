// The run's pauses and the keyboard break.
//
// Ctrl-C only records a break; the run acts on it after its next console write, or
// when the console is closed as the run ends, never inside a file operation or a
// pause. A termination signal (SIGTERM, SIGHUP, SIGQUIT) ends the run at once: the
// temporary file of an unfinished product is removed, the terminal is given back as
// it was, and the signal then takes its usual course.
#pragma once

// Installs the handlers of the keyboard break and of the termination signals.
void InstallBreakRule();

// True once a break has been typed.
bool BreakPending();

// Sleeps `milliseconds` in all, to an absolute deadline, so a signal that wakes the
// sleep early does not shorten it.
void Pause(unsigned milliseconds);

// SPDX-License-Identifier: MIT
// The signals of the run: the keyboard break, the termination signals, job control.
//
// Ctrl-C only records a break; the run acts on it (ActOnBreak, process_end.h) after
// its next console write, or when the console is given back as the run ends, never
// inside a file operation or a pause. A termination signal (SIGTERM, SIGHUP, SIGQUIT) ends the run
// at once with the clean-up of every way out (process_end.h), and then takes its usual course.
// Ctrl-Z stops the run with the terminal given back; continued in the foreground, it
// takes the keyboard back and draws its screen again (console.h).
#pragma once

// Installs the handlers of the keyboard break, the termination signals and job
// control, and lets a closed output or a file size limit fail the write instead of
// ending the run.
void InstallSignalRules();

// True once a break has been typed.
bool BreakPending();

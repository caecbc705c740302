// SPDX-License-Identifier: MIT
// The signals of the run: the keyboard break, the termination signals, job control.
//
// Ctrl-C only records a break; the run acts on it after its next console write, or
// when the console is closed as the run ends, never inside a file operation or a
// pause. A termination signal (SIGTERM, SIGHUP, SIGQUIT) ends the run at once with
// the clean-up of every way out (process_end.h), and then takes its usual course.
// Ctrl-Z stops the run with the terminal given back; continued in the foreground, it
// takes the keyboard back and draws its screen again (console.h).
#pragma once

// The exit status of a run stopped by a keyboard break.
inline constexpr int kBreakStatus = 255;

// Installs the handlers of the keyboard break, the termination signals and job
// control, and lets a closed output or a file size limit fail the write instead of
// ending the run.
void InstallSignalRules();

// True once a break has been typed.
bool BreakPending();

// Acts on a keyboard break: discards the keys typed ahead, writes "^C" and a line end
// at the cursor and ends the process with kBreakStatus.
[[noreturn]] void ActOnBreak();

// SPDX-License-Identifier: MIT
// The one way out of a run that does not finish: the failure rule and the keyboard
// break end the process here, and a termination signal shares the clean-up. The
// order of the way out is the same on every host (process_end.cc); each host takes
// the steps in its own way (process_end_steps.h).
#pragma once

#include <string_view>

// Removes the temporary file of an unfinished product, writes `final_text` to
// standard output (at the cursor, in the colours the screen shows there) and gives
// the terminal back. Only async-signal-safe calls, so a signal handler may use it.
void CleanUpForEnd(std::string_view final_text);

// CleanUpForEnd(final_text), then NoteOnStandardError(note), then ends the process
// with `status`.
[[noreturn]] void EndProcess(std::string_view final_text, int status, std::string_view note = {});

// Acts on a keyboard break: discards the keys typed ahead, writes "^C" and a line end
// at the cursor and ends the process with kBreakStatus (exit_statuses.h).
[[noreturn]] void ActOnBreak();

// Writes `note`, one line that says why the run stopped, to standard error when
// standard output is no terminal: a script that sends the transcript to a file or
// to /dev/null and keeps standard error (cron mails it) learns the reason too. On a
// terminal the screen shows it, and nothing is written; the page shows it on its
// screen. Nothing is left to report a failed write to, so none is reported.
void NoteOnStandardError(std::string_view note);

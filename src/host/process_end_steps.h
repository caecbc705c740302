// SPDX-License-Identifier: MIT
// The steps of the way out (process_end.h) that each host takes in its own way; the
// way out takes them, in its one order, with AbandonCreatedFiles (dos_file.h) and
// ConsoleRestore (console.h). Only the host layer calls them. Each is
// async-signal-safe, as the way out must be for a signal handler.
#pragma once

#include <string_view>

// From here on no handler of the run comes between: not a stop that would draw the
// screen again over the final text, nor a second termination signal. A host whose
// events never interrupt the run's own thread has nothing to hold.
void HoldSignalsToTheEnd();

// Writes `text` to standard output at the cursor. Nothing is left to report a failed
// write to: the text goes out as far as it can.
void WriteFinalText(std::string_view text);

// Ends the process with `status`, at once.
[[noreturn]] void ExitNow(int status);

// Writes the note of NoteOnStandardError (process_end.h) where this host writes one:
// on standard error when standard output is no terminal. On the page nothing is
// written: its screen is the run's terminal, and shows the reason.
void WriteStopNote(std::string_view note);

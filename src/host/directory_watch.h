// SPDX-License-Identifier: MIT
// The watch of `revertor --watch`: the board's directory, the signals that end the
// watch, and the runs it starts.
//
// The watch tells of an entry that was created, removed, renamed in or away, written
// and closed, or given new attributes, by its name; it does not read the entry.
// Whether the content changed is decided above it, by comparing stamps
// (entry_stamp.h). The stop signals (SIGTERM, SIGINT, SIGHUP; on Windows Ctrl-C,
// Ctrl-Break and the console's close) only record a stop, which the waits below
// give back; one that was ignored when the program started stays ignored.
//
// Each conversion of the watch is a process of its own: this same program, started
// with no arguments in the current directory, so every run is exactly a single run,
// with its own buffers, its own failure rule and its own way out. Its transcript is
// the plain one, never the screen.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "host/dos_errors.h"

// Starts watching the current directory and takes over the stop signals.
DosError StartDirectoryWatch();

enum class WatchWake {
  kNamed,  // an entry named as one of the names asked for changed, or changes were lost
  kQuiet,  // the time passed with none of them
  kStop,   // a stop signal came
  kLost,   // the directory can be watched no more (removed, unmounted, an error)
};

// Waits for a change of an entry whose name matches one of `names` with ASCII
// letters compared without case, for at most `milliseconds` (none: for ever).
// Changes of other entries are passed over without ending the wait.
WatchWake WaitForWatchEvent(std::span<const std::string_view> names,
                            std::optional<unsigned> milliseconds);

// Why the watch was lost (kLost), as the failure rule's code.
DosError WatchLostError();

// Writes `line` and a line end to standard output, between the runs' transcripts;
// the screen is never drawn in a watch.
DosError WriteWatchLine(std::string_view line);

struct OwnRun {
  DosError start_error = kDosOk;  // the run could not be started
  int status = 0;                 // its exit status; 128 plus the signal that ended it
  bool stopped = false;           // a stop signal came while it ran
};

// Runs this program once, with no arguments, in the current directory, its
// transcript plain on this program's standard output, and waits for it to end. A
// stop that comes meanwhile is passed on as a keyboard break, which the run acts on
// after its next status line, with nothing half-written.
OwnRun RunOwnConversion();

// SPDX-License-Identifier: MIT
// The failure rule of the run: a file operation, a console write or a memory request
// that fails ends the run at once with a numbered run-time error,
//
//   Runtime error 005 at 3A7C:0041.
//
// written to standard output directly after whatever the console showed last, and the
// code as the exit status. The location names the check that failed: four hex digits
// for its source file and four for its line, so each check has its own without any
// list to keep. When standard output is no terminal, one line on standard error also
// names the call that failed, what it worked on and what the code means:
//
//   revertor: Config.BBs: create: access denied (Runtime error 005 at 3A7C:0041)
//
// Both are made in fixed places, not on the heap: the failure rule also ends a run
// whose memory has run out.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/dos_errors.h"
#include "run/call_site.h"

// What a checked call did, for the line on standard error: the operation and what
// it worked on, as "create" and "Config.BBs".
struct CheckedCall {
  std::string_view operation;
  std::string_view subject;
};

inline constexpr CheckedCall kConsoleWrite{"write", "standard output"};
inline constexpr CheckedCall kBufferRequest{"buffer request", "memory"};
inline constexpr CheckedCall kMemoryRequest{"request", "memory"};

// Ends the run with run-time error `code`, found by the check of `call` at `where`.
[[noreturn]] void EndWithRuntimeError(DosError code, CallSite where, CheckedCall call);

// The check that follows every console write.
inline void CheckIo(DosError result, CallSite where = CallSite::Current()) {
  if (result != kDosOk) EndWithRuntimeError(result, where, kConsoleWrite);
}

// The check that follows every file operation: `operation` on the file `name`.
inline void CheckFile(DosError result, std::string_view operation, std::string_view name,
                      CallSite where = CallSite::Current()) {
  if (result != kDosOk) EndWithRuntimeError(result, where, {operation, name});
}

// The number of the source file at `path`: a hash of its base name, so two source
// files of the program must not share one (a test over the source tree sees to it).
std::uint16_t FileNumberOf(std::string_view path);

// "FFFF:LLLL": the source file's number (a hash of its base name) and the line.
std::string LocationOf(CallSite where);

// A text of the failure rule in a buffer of its own; a text longer than the buffer
// (a file name of the host's that no run uses) is cut at its end.
struct RuntimeErrorText {
  std::array<char, 160> bytes{};
  std::size_t length = 0;
  std::string_view view() const { return {bytes.data(), length}; }
};

// The whole message for `code` found at `where`, line end included: "Runtime
// error ", three digits, " at ", nine characters, ".\r\n".
RuntimeErrorText RuntimeErrorTextOf(DosError code, CallSite where);

// What `code` means, as "access denied" (host/exit_statuses.h).
std::string_view MeaningOf(DosError code);

// The line on standard error for `code` found by the check of `call` at `where`,
// line end included.
RuntimeErrorText RuntimeErrorNote(DosError code, CallSite where, CheckedCall call);

// The line on standard error for the run stopped because the board lacks the
// required input file `name`.
std::string MissingFileNote(std::string_view name);

// Writes MissingFileNote(name) to standard error when standard output is no terminal.
void NoteMissingFile(std::string_view name);

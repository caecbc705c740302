// SPDX-License-Identifier: MIT
// The failure rule of the run: a file operation, a console write or a memory request
// that fails ends the run at once with a numbered run-time error,
//
//   Runtime error 005 at 3A7C:0041.
//
// written to standard output directly after whatever the console showed last, and the
// code as the exit status. The location names the check that failed: four hex digits
// for its source file and four for its line, so each check has its own without any
// list to keep.
//
// The message is made in a fixed place, not on the heap: the failure rule also ends a
// run whose memory has run out.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "host/dos_errors.h"
#include "run/call_site.h"

// Ends the run with run-time error `code`, found by the check at `where`.
[[noreturn]] void EndWithRuntimeError(DosError code, CallSite where);

// The check that follows every file operation and console write.
inline void CheckIo(DosError result, CallSite where = CallSite::Current()) {
  if (result != kDosOk) EndWithRuntimeError(result, where);
}

// The number of the source file at `path`: a hash of its base name, so two source
// files of the program must not share one (a test over the source tree sees to it).
std::uint16_t FileNumberOf(std::string_view path);

// "FFFF:LLLL": the source file's number (a hash of its base name) and the line.
std::string LocationOf(CallSite where);

// The whole message for `code` found at `where`, line end included, in a buffer of
// its own: "Runtime error ", three digits, " at ", nine characters, ".\r\n".
struct RuntimeErrorText {
  std::array<char, 40> bytes{};
  std::size_t length = 0;
  std::string_view view() const { return {bytes.data(), length}; }
};
RuntimeErrorText RuntimeErrorTextOf(DosError code, CallSite where);

// SPDX-License-Identifier: MIT
// The run's pauses cut short, for the tests that check what a run reads, writes and
// shows but not when. The CTest entries of those tests name the preloaded library
// that does it (tests/fault/short_pauses.cc) in REVERTOR_TEST_SHORT_PAUSES; see
// tests/CMakeLists.txt for which tests they are. Run by hand, without that variable,
// the same tests keep the real pauses.
#pragma once

#include <string>
#include <vector>

// `entries` ("NAME=value", the extra environment of a revertor run) with the library
// added to LD_PRELOAD, beside any library the test preloads itself, and the
// sanitizers told that it comes first; unchanged where no library is named. (A run
// under a wrapper, which may be another user's, preloads a copy that user can reach,
// as it runs such a copy of the program: harness/reachable_program.h.)
std::vector<std::string> WithPausesCutShort(std::vector<std::string> entries);

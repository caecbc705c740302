// SPDX-License-Identifier: MIT
// The one way out of a run that does not finish: the failure rule and the keyboard
// break end the process here, and a termination signal shares the clean-up.
#pragma once

#include <string_view>

// Removes the temporary file of an unfinished product, writes `final_text` to
// standard output (at the cursor, in the colours the screen shows there) and gives
// the terminal back. Only async-signal-safe calls, so a signal handler may use it.
void CleanUpForEnd(std::string_view final_text);

// CleanUpForEnd(final_text), then ends the process with `status`.
[[noreturn]] void EndProcess(std::string_view final_text, int status);

// SPDX-License-Identifier: MIT
// Answers that Wine does not give, laid on this program's own calls to the system:
// the program's import table is pointed at a stand-in for one function, which can
// answer as Windows itself does, or refuse, before it hands the call on.
#pragma once

// Points this program's import of `function` at `stand_in`; the system's own
// function, or nullptr when the program does not import it by that name.
void* StandIn(const char* function, void* stand_in);

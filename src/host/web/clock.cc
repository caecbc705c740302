// SPDX-License-Identifier: MIT
#include "host/clock.h"

#include <emscripten.h>

// The page keeps running while the run pauses: the sleep hands control back to the
// browser (the program is built with Asyncify), which draws the screen and takes a
// press of Stop meanwhile, and resumes the run when the time is up.
void Pause(unsigned milliseconds) { emscripten_sleep(milliseconds); }

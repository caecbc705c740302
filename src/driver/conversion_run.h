// SPDX-License-Identifier: MIT
// The conversion run: the screen, the work buffers, the four input files looked for
// in their fixed order, the steps that convert them, and the end of the run.
#pragma once

// Runs the whole conversion in the current directory; gives the exit status of a run
// that ends normally (a failure or a break ends the process from inside).
int RunConversion();

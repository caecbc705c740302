// SPDX-License-Identifier: MIT
// What the way out of the process undoes before it ends (host/process_end.h, through
// AbandonCreatedFiles): one routine, registered by the module that has something to
// undo, as the replacement module does for the temporary name of an unfinished
// product. It must be safe to run in a signal handler.
#pragma once

// Makes `clean_up` the routine that RunEndCleanUp runs; registering it again is
// harmless.
void RegisterEndCleanUp(void (*clean_up)());

// Runs the registered routine, if there is one.
void RunEndCleanUp();

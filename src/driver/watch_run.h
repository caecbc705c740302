// SPDX-License-Identifier: MIT
// revertor --watch: converts the board once, then again whenever the content of one
// of its input files changes, until a stop signal.
#pragma once

// Watches the current directory; gives 0 when stopped by a signal. A directory that
// can be watched no more ends the program by the failure rule.
int RunWatch();

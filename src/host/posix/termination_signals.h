// SPDX-License-Identifier: MIT
// The signals that end the run on the POSIX host and take the unfinished product's
// temporary file with them: the signal rules install a handler for each, and the
// file routines hold them while a product is named, renamed or rewritten in place.
#pragma once

#include <signal.h>

inline constexpr int kTerminationSignals[] = {SIGTERM, SIGHUP, SIGQUIT};

// SPDX-License-Identifier: MIT
// On Windows a file's handle never takes the place of a standard stream: the
// process's standard handles are kept apart from the handles that CreateFileW gives,
// and a program started without one (GetStdHandle gives none) writes to nothing.
// The host opens every file with CreateFileW and never through the C runtime's
// numbered files, so there is nothing to fill.
#include "host/standard_streams.h"

DosError FillClosedStandardStreams() { return kDosOk; }

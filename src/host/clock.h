// SPDX-License-Identifier: MIT
// The run's pauses.
#pragma once

// Sleeps `milliseconds` in all, to an absolute deadline, so a signal that wakes the
// sleep early does not shorten it.
void Pause(unsigned milliseconds);

// SPDX-License-Identifier: MIT
// The local date and time, as the watch heads each run with it.
#pragma once

#include <string>

// "2026-12-31 21:05:03".
std::string LocalTimeText();

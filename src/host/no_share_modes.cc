// SPDX-License-Identifier: MIT
// Hosts where no program can hold a file against another's open (POSIX, the page):
// the run's opens meet no share modes.
#include "host/read_only_files.h"

RunOpen TryRunOpen(const std::string&, bool) { return RunOpen::kOpens; }

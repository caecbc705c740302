// SPDX-License-Identifier: MIT
// A system call of the run made to fail, wait or bring a signal, through strace's
// fault injection: the command the binary runs under (RunOptions::wrapper). A
// traced run needs LeakSanitizer off (ASAN_OPTIONS=detect_leaks=0).
#pragma once

#include <string>
#include <vector>

// The wrapper for one injection, such as "renameat:error=EPERM:when=1" or
// "linkat:signal=SIGKILL:when=1"; only the call it names is traced.
std::vector<std::string> InjectedBy(const std::string& injection);

// Whether strace can be run here.
bool StraceIsThere();

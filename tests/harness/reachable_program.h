// SPDX-License-Identifier: MIT
// The programs a test runs under a wrapper (setpriv as the account 65534, strace as
// that account) must be reachable by that account. A checkout under a directory
// only its owner may enter, such as root's home, is not: there the program, and a
// library preloaded into it, is run from a copy in a scratch directory under /tmp
// instead.
#pragma once

#include <string>
#include <vector>

// `program`, where every directory above it lets other users through; otherwise a
// copy of it, open to all, made once in this test process.
std::string ReachableByOthers(const std::string& program);

// `entries` ("NAME=value"), with each library of an LD_PRELOAD entry replaced by
// ReachableByOthers of it.
std::vector<std::string> WithReachablePreload(std::vector<std::string> entries);

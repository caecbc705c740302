// SPDX-License-Identifier: MIT
// A buffer request that the heap refuses, for real: the refusing malloc
// (tests/fault/refuse_malloc.cc) preloaded into the binary refuses requests of one
// size and notes each refusal in a log, so a test knows that the buffer's own
// request was the one that failed. The sanitizers' allocator stands behind it;
// their check that they come first in the library list is turned off for this.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

// The environment entries for a run whose requests of `size` bytes are refused:
// every one, or only the `request`-th when it is not 0. Each refusal is noted in
// `log` unless it is empty.
std::vector<std::string> RefusingMalloc(std::size_t size, const std::filesystem::path& log = {},
                                        int request = 0);

// The refusals noted in `log`, "refused SIZE" and a line end each; "" when there
// were none.
std::string RefusalsIn(const std::filesystem::path& log);

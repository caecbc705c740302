// SPDX-License-Identifier: MIT
// The environment and argument vectors for a child process of a test.
#pragma once

#include <string>
#include <vector>

// The test's own environment, less every variable named in `dropped` and every
// variable that `entries` ("NAME=value") sets, followed by `entries`: a setting a
// test gives cannot be shadowed by one it inherited, such as ASAN_OPTIONS.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& dropped,
                                          const std::vector<std::string>& entries);

// The null-terminated pointer vector that exec and posix_spawn take; valid while
// `strings` lives unchanged.
std::vector<char*> PointersTo(std::vector<std::string>& strings);
